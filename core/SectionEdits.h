#pragma once
// Record edits of the open document that the section view's context menu and the Analysis menu
// share: each is the model's operation and the rebuild of the section images it invalidates, as
// one edit, so the views hear of records and images together. Each keeps the state before it as
// one undo step and marks the document; an edit that writes nothing takes no step and marks
// nothing. Nothing happens without an open file. GUI thread only.

namespace SectionEdits {

// Silences one direction (0..3) of every record before its first wave, and rebuilds that
// direction's images.
void zeroFront(int direction);
// The far end of one direction from the first wave on (zeroed, or shifted in signal-processing
// mode as the model's zeroEnd does), and that direction's images.
void zeroEnd(int direction);
// Removes the records from first to last (either order) and rebuilds all images. False, with
// nothing changed, when either bound lies outside the records.
bool deleteGroups(int first, int last);
// Inserts the clipboard's records before position (0: at the top; the record count: after the
// last) and rebuilds all images. False, with nothing changed, for an empty clipboard or a
// position outside 0..count.
bool pasteGroups(int position);

} // namespace SectionEdits
