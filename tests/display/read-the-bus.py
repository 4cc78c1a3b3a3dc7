"""The Qt settings dialog as a screen reader sees it: plchost settings FILE --backend qt on the
display and the accessibility bus this process was given, its tree read and its events heard
through AT-SPI, the boxes typed into with real X input. Prints each fault; exits 1 on any."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LIMIT = 30  # seconds for anything to appear
BAUD_RATES = ["300", "600", "1200", "2400", "4800", "9600", "19200"]
plchost, path = sys.argv[1], sys.argv[2]
faults = []


def check(condition, fault):
    if not condition:
        faults.append(fault)
    return condition


def wait_for(find, what):
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.05)
    sys.exit("\n".join(faults + [f"no {what} within {LIMIT} s"]))


def eventually(condition):
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=LIMIT)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "plchost" and app.childCount > 0:
            return app
    return None


def nodes(node):
    yield node
    for child in node:
        yield from nodes(child)


def relation_targets(node, kind):
    return [relation.getTarget(index)
            for relation in node.getRelationSet() if relation.getRelationType() == kind
            for index in range(relation.getNTargets())]


def holder_of(node):
    """The name of the frame that holds a control; None for one that the dialog holds."""
    return node.parent.name if node.parent.getRole() == pyatspi.ROLE_PANEL else None


host = subprocess.Popen(
    [plchost, "settings", path, "--json", "--backend", "qt"],
    env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
    stdout=subprocess.DEVNULL)
try:
    app = wait_for(application, "plchost on the accessibility bus")
    dialog = app[0]
    boxes = {node.name: node for node in nodes(dialog) if node.getRole() == pyatspi.ROLE_TEXT}

    # Every edit box: read, reviewed and edited through the text interfaces, named by its label.
    expected = (["Timeout Time ( 1-255 ) tenths of a second.",
                 "Poll Time ( 0-255 ) tenths of a second.", "Default SNP-X ID string"] +
                [str(slot) for slot in range(1, 17)])
    check(sorted(boxes) == sorted(expected), f"the boxes are {sorted(boxes)}")
    for name, box in boxes.items():
        interfaces = pyatspi.listInterfaces(box)
        check("Text" in interfaces and "EditableText" in interfaces,
              f"box {name!r} offers {interfaces}")
    check(boxes["Timeout Time ( 1-255 ) tenths of a second."].queryText().getText(0, -1) == "30",
          "the timeout box does not read 30")

    # Each frame is a grouping that holds the controls standing in it and their labels; the
    # rest stand in the dialog itself.
    ids, default_id = "SNP-X ID Strings", "Default SNP-X ID string"
    timings = ["Timeout Time ( 1-255 ) tenths of a second.", "Poll Time ( 0-255 ) tenths of a second."]
    list_names = ["Baud Rate", "Parity", "Stop Bits"]
    # The default ID's box is named by its frame's title alone: it stands beside the frame, which
    # a screen reader would otherwise name once more as the focus enters it.
    wanted_holders = ({("text", str(slot)): ids for slot in range(1, 17)} |
                      {("label", str(slot)): ids for slot in range(1, 17)} |
                      {("text", default_id): None, ("label", default_id): None} |
                      {("combo box", name): "" for name in list_names} |
                      {("label", name): "" for name in list_names + timings} |
                      {("text", name): "" for name in timings} |
                      {("push button", name): None for name in ["Ok", "Cancel", "Help"]} |
                      {("label", name): None for name in ["PLC Editor Version:", "A"]})
    holders = {(node.getRoleName(), node.name): holder_of(node) for node in nodes(dialog)
               if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LABEL,
                                     pyatspi.ROLE_PUSH_BUTTON)}
    check(holders == wanted_holders,
          "the frames hold " + str({control: holder for control, holder in holders.items()
                                    if wanted_holders.get(control, "?") != holder}))

    # Each box and list is labelled by its label, which is the label for it, and by the titled
    # frame that holds it; one without a label of its own by that frame alone.
    for node in nodes(dialog):
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX):
            targets = relation_targets(node, pyatspi.RELATION_LABELLED_BY)
            own = [target for target in targets if target.getRole() == pyatspi.ROLE_LABEL]
            frame = [target.name for target in targets if target.getRole() == pyatspi.ROLE_PANEL]
            # The default ID's box is named by the frame it stands beside.
            check(len(own) + len(frame) == len(targets) and len(own) <= 1 and
                  frame == ([holder_of(node)] if holder_of(node) else []) and
                  (targets or node.name == default_id),
                  f"{node.getRoleName()} {node.name!r} is labelled by "
                  f"{[(target.getRoleName(), target.name) for target in targets]}")
        if node.getRole() == pyatspi.ROLE_LABEL:
            for target in relation_targets(node, pyatspi.RELATION_LABEL_FOR):
                check(target.name, f"label {node.name!r} is the label for an unnamed control")

    # A label reads as the screen shows it: the version field's "A.1" shows as "A".
    labels = [node.name for node in nodes(dialog) if node.getRole() == pyatspi.ROLE_LABEL]
    check("A" in labels and "A.1" not in labels, f"the labels read {labels}")

    # Every list is named by its label; its value is its current entry, which it shows as its
    # text and selects in its list of entries; it keeps Qt's role, list and actions.
    lists = {node.name: node for node in nodes(dialog) if node.getRole() == pyatspi.ROLE_COMBO_BOX}
    check(sorted(lists) == ["Baud Rate", "Parity", "Stop Bits"], f"the lists are {sorted(lists)}")

    def value(node):
        return node.queryText().getText(0, -1) if "Text" in pyatspi.listInterfaces(node) else None

    def selected_entries(node):
        return [entry.name for entry in node[0]
                if entry.getState().contains(pyatspi.STATE_SELECTED)]

    for name, entries, shown in [("Baud Rate", BAUD_RATES, "9600"),
                                 ("Parity", ["None", "Odd", "Even"], "None"),
                                 ("Stop Bits", ["One", "Two"], "One")]:
        node = lists.get(name)
        if not check(node is not None, f"no list {name!r}"):
            continue
        action = node.queryAction()
        actions = [action.getName(index) for index in range(action.nActions)]
        check(actions == ["ShowMenu", "Press"], f"list {name!r} offers {actions}")
        check(node.childCount == 1 and node[0].getRole() == pyatspi.ROLE_LIST and
              [entry.name for entry in node[0]] == entries,
              f"list {name!r} holds {[(child.getRoleName(), child.name) for child in node]}")
        check(value(node) == shown and selected_entries(node) == [shown],
              f"list {name!r} reads {value(node)!r}, selects {selected_entries(node)}")

    heard = []

    focused = []

    def hear(event):
        if event.source is None:
            return
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1:
                focused.append((event.source.name, holder_of(event.source)))
        else:
            heard.append((event.source.name, event.type, event.detail1, event.any_data))

    def listen_until(done):
        """Hears the bus until done() or the time is up; answers done()."""
        deadline = time.monotonic() + LIMIT

        def wait():
            if done() or time.monotonic() > deadline:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(20, wait)
        pyatspi.Registry.start()
        return done()

    pyatspi.Registry.registerEventListener(hear, "object:text-changed", "object:text-caret-moved",
                                           "object:state-changed:focused")
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "^" + dialog.name + "$"],
                            check=True, timeout=LIMIT, capture_output=True,
                            text=True).stdout.split()[0]
    xdotool("windowactivate", "--sync", window)

    # The baud rate list has the focus first; Down picks the next entry, which is heard.
    if "Baud Rate" not in lists:
        sys.exit("\n".join(faults))
    baud = lists["Baud Rate"]
    wait_for(lambda: True if baud.getState().contains(pyatspi.STATE_FOCUSED) else None,
             "the focus on the baud rate list")

    # The default button is the push button with the focus while it has it, else Ok.
    buttons = {node.name: node for node in nodes(dialog)
               if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}

    def defaults():
        return [name for name, button in sorted(buttons.items())
                if button.getState().contains(pyatspi.STATE_IS_DEFAULT)]

    check(defaults() == ["Ok"], f"at the start the default buttons are {defaults()}")
    xdotool("key", "shift+Tab", "shift+Tab")
    check(eventually(lambda: defaults() == ["Cancel"]),
          f"with the focus on Cancel the default buttons are {defaults()}")
    xdotool("key", "Tab", "Tab")
    check(eventually(lambda: defaults() == ["Ok"] and
                     baud.getState().contains(pyatspi.STATE_FOCUSED)),
          f"back on the baud rate list the default buttons are {defaults()}")
    xdotool("key", "Down")
    check(listen_until(lambda: ("Baud Rate", "object:text-changed:insert", 0, "19200") in heard),
          f"Down on the baud rate list was heard as {heard}")
    check(baud.name == "Baud Rate" and value(baud) == "19200" and
          selected_entries(baud) == ["19200"],
          f"after Down the list {baud.name!r} reads {value(baud)!r}, "
          f"selects {selected_entries(baud)}")

    # A key typed on the closed list picks the next entry that begins with it, and Down the one
    # after; the focus a screen reader hears stays on the list until the list opens.
    focused.clear()
    heard.clear()
    xdotool("key", "1")
    check(listen_until(lambda: value(baud) == "1200"),
          f"1 on the baud rate list after 19200 picked {value(baud)!r}")
    xdotool("key", "Down")
    check(listen_until(lambda: ("Baud Rate", "object:text-changed:insert", 0, "2400") in heard),
          f"Down after 1 on the baud rate list was heard as {heard}")
    check(focused == [], f"typing on the closed list moved the focus through {focused}")
    xdotool("key", "alt+Down")
    check(listen_until(lambda: [name for name, holder in focused][:1] == ["2400"]),
          f"the list opened moved the focus through {focused}")
    xdotool("key", "Escape")
    check(eventually(lambda: baud.getState().contains(pyatspi.STATE_FOCUSED)),
          "the list closed did not give the focus back to the list")

    # Typing into ID box 3 with real keys: every insert, remove and caret move is heard.
    box = boxes["3"]
    x, y, width, height = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    heard.clear()
    xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")
    xdotool("type", "--delay", "20", "AB")
    xdotool("key", "BackSpace")

    wanted = [("object:text-changed:insert", 0, "A"), ("object:text-caret-moved", 1, None),
              ("object:text-changed:insert", 1, "B"), ("object:text-caret-moved", 2, None),
              ("object:text-changed:delete", 1, "B"), ("object:text-caret-moved", 1, None)]

    def typed():
        return [(kind, detail, data if kind.startswith("object:text-changed") else None)
                for source, kind, detail, data in heard if source == "3"]

    check(listen_until(lambda: all(step in typed() for step in wanted)),
          f"typing AB and BackSpace into ID box 3 was heard as {typed()}")
    text = box.queryText()
    check(text.getText(0, -1) == "A" and text.caretOffset == 1,
          f"ID box 3 reads {text.getText(0, -1)!r}, its caret at {text.caretOffset}")
    # Shift+Tab from ID box 1 leaves the ID strings' frame for the default ID's box, which a
    # screen reader hears by the name of the frame it stands beside, once.
    xdotool("key", "shift+Tab", "shift+Tab", "shift+Tab")
    check(listen_until(lambda: focused[-1:] == [(default_id, None)]),
          f"Shift+Tab from ID box 3 moved the focus through {focused}")

    # An undo and a redo are heard as the change of text they make, by either key of a redo.
    timeout_name = timings[0]
    timeout = boxes[timeout_name]
    x, y, width, height = timeout.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")
    xdotool("key", "ctrl+a", "BackSpace")
    check(eventually(lambda: timeout.queryText().getText(0, -1) == ""),
          "the timeout box was not emptied")
    heard.clear()

    def changes():
        return [(kind, data) for source, kind, detail, data in heard
                if source == timeout_name and kind.startswith("object:text-changed")]

    for keys, wanted in [("ctrl+z", [("object:text-changed:insert", "30")]),
                         ("ctrl+y", [("object:text-changed:delete", "30")]),
                         ("ctrl+z", [("object:text-changed:insert", "30")]),
                         ("ctrl+shift+z", [("object:text-changed:delete", "30")])]:
        heard.clear()
        xdotool("key", keys)
        check(listen_until(lambda: changes() == wanted),
              f"{keys} in the timeout box was heard as {changes()}")
    xdotool("key", "Escape")
    host.wait(timeout=LIMIT)
finally:
    if host.poll() is None:
        host.kill()
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
