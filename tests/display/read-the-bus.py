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
    sys.exit(f"no {what} within {LIMIT} s")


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
    return [relation.getTarget(index).name
            for relation in node.getRelationSet() if relation.getRelationType() == kind
            for index in range(relation.getNTargets())]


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
                [f"SNP-X ID Strings, {slot}" for slot in range(1, 17)])
    check(sorted(boxes) == sorted(expected), f"the boxes are {sorted(boxes)}")
    for name, box in boxes.items():
        interfaces = pyatspi.listInterfaces(box)
        check("Text" in interfaces and "EditableText" in interfaces,
              f"box {name!r} offers {interfaces}")
    check(boxes["Timeout Time ( 1-255 ) tenths of a second."].queryText().getText(0, -1) == "30",
          "the timeout box does not read 30")

    # Each box and list is labelled by its label, which is the label for it; one without a label
    # of its own is named by the frame it stands in.
    frames = {node.name for node in nodes(dialog) if node.getRole() == pyatspi.ROLE_PANEL}
    for node in nodes(dialog):
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX):
            labels = relation_targets(node, pyatspi.RELATION_LABELLED_BY)
            check(len(labels) == 1 or (not labels and node.name in frames),
                  f"{node.getRoleName()} {node.name!r} is labelled by {labels}")
        if node.getRole() == pyatspi.ROLE_LABEL and relation_targets(node, pyatspi.RELATION_LABEL_FOR):
            for target in relation_targets(node, pyatspi.RELATION_LABEL_FOR):
                check(target, f"label {node.name!r} is the label for an unnamed control")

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

    def hear(event):
        if event.source is not None:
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

    pyatspi.Registry.registerEventListener(hear, "object:text-changed", "object:text-caret-moved")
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
    xdotool("key", "Down")
    check(listen_until(lambda: ("Baud Rate", "object:text-changed:insert", 0, "19200") in heard),
          f"Down on the baud rate list was heard as {heard}")
    check(baud.name == "Baud Rate" and value(baud) == "19200" and
          selected_entries(baud) == ["19200"],
          f"after Down the list {baud.name!r} reads {value(baud)!r}, "
          f"selects {selected_entries(baud)}")

    # Typing into ID box 3 with real keys: every insert, remove and caret move is heard.
    box = boxes["SNP-X ID Strings, 3"]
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
                for source, kind, detail, data in heard if source == "SNP-X ID Strings, 3"]

    check(listen_until(lambda: all(step in typed() for step in wanted)),
          f"typing AB and BackSpace into ID box 3 was heard as {typed()}")
    text = box.queryText()
    check(text.getText(0, -1) == "A" and text.caretOffset == 1,
          f"ID box 3 reads {text.getText(0, -1)!r}, its caret at {text.caretOffset}")
    xdotool("key", "Escape")
    host.wait(timeout=LIMIT)
finally:
    if host.poll() is None:
        host.kill()
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
