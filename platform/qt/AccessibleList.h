#pragma once

namespace gesnpx {
inline namespace v1 {

// Makes every DialogList offer a screen reader the interface below in place of Qt's own, once
// per process. Qt names a drop-down list on this desktop by its current entry and takes no
// name from its label; this one has Qt's role, child list, actions and value events, the
// label's name, and its current entry as its value and as a text a screen reader can review.
void InstallAccessibleList();

}  // namespace v1
}  // namespace gesnpx
