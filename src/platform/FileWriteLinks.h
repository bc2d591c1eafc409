#pragma once

namespace nilt {

// What a file write does with a link at the path it is given.
enum class FileWriteLinks {
    // Written through to the file the link names, as an editor writes a
    // file it opened through a link; a link to nothing is replaced.
    writeThrough,
    // Refused: for callers that checked there was none, so that one put
    // there since is never followed.
    refuse,
};

} // namespace nilt
