#pragma once
// A check of an Ogg Vorbis file's three header packets (identification,
// comments, codebooks) through libogg and libvorbis, before libsndfile reads
// them: libsndfile 1.2 loses about 11 KiB on every Vorbis file whose headers
// it refuses, which a run of broken files turns into hundreds of megabytes.

#include <string>

namespace democore {

// True when the first Ogg stream of the bytes begins with three header
// packets that libvorbis accepts. Whatever it allocates is freed again.
bool vorbisHeadersReadable(const std::string& bytes);

}  // namespace democore
