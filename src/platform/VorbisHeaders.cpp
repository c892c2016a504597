// Reads the header packets of an Ogg Vorbis stream held in memory, feeding
// libogg a block at a time until libvorbis has taken all three or refused one.

#include "platform/VorbisHeaders.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

namespace democore {

namespace {

constexpr size_t FeedBytes = 4096;
constexpr int HeaderPackets = 3;

// libogg's and libvorbis's state for one check, cleared on every way out.
class HeaderReader {
public:
    explicit HeaderReader(const std::string& bytes) : bytes_(bytes)
    {
        ogg_sync_init(&sync_);
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~HeaderReader()
    {
        if (streamStarted_) {
            ogg_stream_clear(&stream_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        ogg_sync_clear(&sync_);
    }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    bool readAll()
    {
        ogg_page page;
        while (headers_ < HeaderPackets) {
            const int result = ogg_sync_pageout(&sync_, &page);
            if (result == 0 && !feed()) {
                return false;  // the file ends before its headers do
            }
            if (result == 1 && !takePage(page)) {
                return false;
            }
        }
        return true;
    }

private:
    bool feed()
    {
        if (fed_ >= bytes_.size()) {
            return false;
        }
        const size_t count = std::min(FeedBytes, bytes_.size() - fed_);
        char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(count));
        if (buffer == nullptr) {
            return false;
        }
        std::memcpy(buffer, bytes_.data() + fed_, count);
        ogg_sync_wrote(&sync_, static_cast<long>(count));
        fed_ += count;
        return true;
    }

    // The page's packets go to libvorbis until it has three headers; pages of
    // another stream are passed over.
    bool takePage(ogg_page& page)
    {
        if (!streamStarted_) {
            ogg_stream_init(&stream_, ogg_page_serialno(&page));
            streamStarted_ = true;
        }
        if (ogg_stream_pagein(&stream_, &page) != 0) {
            return true;
        }
        ogg_packet packet;
        while (headers_ < HeaderPackets) {
            const int result = ogg_stream_packetout(&stream_, &packet);
            if (result == 0) {
                return true;
            }
            if (result < 0 || vorbis_synthesis_headerin(&info_, &comment_, &packet) != 0) {
                return false;
            }
            ++headers_;
        }
        return true;
    }

    const std::string& bytes_;
    size_t fed_ = 0;
    int headers_ = 0;
    ogg_sync_state sync_;
    ogg_stream_state stream_;
    bool streamStarted_ = false;
    vorbis_info info_;
    vorbis_comment comment_;
};

}  // namespace

bool vorbisHeadersReadable(const std::string& bytes)
{
    HeaderReader reader(bytes);
    return reader.readAll();
}

}  // namespace democore
