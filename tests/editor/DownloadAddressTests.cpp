#include "../../editor/DownloadAddress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct AddressCase
{
    const char* address;
    bool openable;
};

void PrintTo (const AddressCase& c, std::ostream* out)
{
    // Control characters escaped, so that every case keeps a one-line name.
    *out << "\"";

    for (const auto* p = c.address; *p != 0; ++p)
        *out << (*p == '\n' ? std::string ("\\n") : std::string (1, *p));

    *out << "\"";
}

class DownloadAddressCheck : public testing::TestWithParam<AddressCase>
{
};

TEST_P (DownloadAddressCheck, OnlyPlainWebAddressesReachTheBrowser)
{
    EXPECT_EQ (DownloadAddress::isOpenable (juce::String::fromUTF8 (GetParam().address)), GetParam().openable);
}

INSTANTIATE_TEST_SUITE_P (
    Addresses, DownloadAddressCheck,
    testing::Values (
        AddressCase { "https://oru-audio.example/download", true }, AddressCase { "http://oru-audio.example", true },
        AddressCase { "HTTPS://ORU-AUDIO.EXAMPLE/Ambrel?v=1.1.0#notes", true },
        AddressCase { "https://downloads.oru-audio.example:8443/ambrel", true }, AddressCase { "", false },
        AddressCase { "oru-audio.example/download", false }, AddressCase { "javascript:alert(1)", false },
        AddressCase { "file:///etc/passwd", false }, AddressCase { "ftp://oru-audio.example/ambrel.zip", false },
        AddressCase { "data:text/html,<script>1</script>", false }, AddressCase { "https:oru-audio.example", false },
        AddressCase { "http:/oru-audio.example", false }, AddressCase { "//oru-audio.example", false },
        AddressCase { "https://", false }, AddressCase { "https:///path", false },
        AddressCase { "https://:443/", false }, AddressCase { "https://user:pass@oru-audio.example/", false },
        AddressCase { "https://oru-audio.example@evil.example/", false },
        AddressCase { " https://oru-audio.example/", false },
        AddressCase { "https://oru-audio.example/ download", false },
        AddressCase { "https://oru-audio.example/\ncalc", false },
        AddressCase { "https://oru-audio.example:0/", false },
        AddressCase { "https://oru-audio.example:99999/", false }, AddressCase { "https://oru-audio.example:/", false },
        AddressCase { "https://-oru.example/", false }, AddressCase { "https://ex\xc3\xa4mple.com/", false },
        AddressCase { "https://[::1]/", false }));
} // namespace
