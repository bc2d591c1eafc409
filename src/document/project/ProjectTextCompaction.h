#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace nilt {

// Project text with the white space between its tokens taken out as it is
// read, a chunk at a time: a pretty-printed project is about a third
// indentation, and a file is held whole while its layers are built. A run
// of white space beside a bracket, comma or colon goes, and any other run
// outside a string becomes one space, so tokens stay apart: the parser
// accepts and refuses the same texts, and every value reads the same. Only
// the offsets in a parse error change, and those the project reader never
// shows.
class ProjectTextCompaction {
public:
    // Appends `chunk`, the text that follows what came before it, compacted.
    void append(QByteArrayView chunk, QByteArray& out);

private:
    bool inString_ = false;
    bool escaped_ = false;
    bool spacePending_ = false;
    bool anyOut_ = false;
    char last_ = 0;
};

} // namespace nilt
