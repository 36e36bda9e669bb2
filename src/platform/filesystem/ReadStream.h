#pragma once

#include <istream>
#include <string>
#include <vector>

namespace platform::filesystem {

// Reads what is left of a stream into `out` (replacing its content): in one read when the stream
// tells its length (a file, a string), else a block at a time; false when the stream failed while
// reading. Reading a character at a time through stream iterators costs about a hundred times
// more, which the start-up's pictures and tables feel.
bool readRest(std::istream& in, std::vector<uint8_t>& out);
bool readRest(std::istream& in, std::string& out);

}  // namespace platform::filesystem
