#pragma once

#include <string>

#include "core/path_text.h"

namespace mux::testing {

// Six paths of the same lengths as a drive-letter layout ("C:\mix\L.wav" …): 88 bytes.
inline const ChannelPaths kExamplePaths{"/audio/L.wav",  "/audio/C.wav",  "/audio/R.wav",
                                        "/audio/Ls.wav", "/audio/Rs.wav", "/audio/Lfe.wav"};
inline const std::string kExampleBytes =
    "/audio/L.wav\r\n/audio/C.wav\r\n/audio/R.wav\r\n"
    "/audio/Ls.wav\r\n/audio/Rs.wav\r\n/audio/Lfe.wav\r\n";

}  // namespace mux::testing
