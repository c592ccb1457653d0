#pragma once

#include <cstddef>

/** What the markers before the first scan of a JPEG stream declare. */
struct JpegStructure
{
    bool startsWithImageMarker = false;
    bool hasProgressiveFrame = false; // SOF2
    bool hasOtherFrame = false; // any SOF but SOF2, baseline included
    int componentCount = 0;
    int width = 0;
    int height = 0;
    bool hasIccProfile = false; // APP2 "ICC_PROFILE"
    bool iccProfileNamesSrgb = false;
    bool reachedScan = false;

    /** Reads the marker segments up to the first start-of-scan; stops at the first malformed one. */
    static JpegStructure parse (const void* data, size_t size);
};
