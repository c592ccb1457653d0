/*
 * Builds a reference by writing the input to a temporary WAV, running the renderer command on it
 * with the given options, and reading the 32-bit float result back. firstDifference then compares
 * a CLAP's output with that reference bit for bit.
 */
#include "RendererReference.h"

#include "FloatWav.h"
#include "RunCommand.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ambrel_clap_host
{
Signal renderedByTheRenderer (const Signal& input, double rate, const std::vector<std::string>& options,
                              std::string& error)
{
    char folderTemplate[] = "/tmp/ambrel-clap-render-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so the template must be a writable array, and each
    // call gets a folder of its own.
    const std::filesystem::path folder (mkdtemp (folderTemplate));
    const auto in = (folder / "in.wav").string(), out = (folder / "out.wav").string();

    Signal output;
    uint32_t outRate = 0;
    if (! writeFloatWav (in, input, static_cast<uint32_t> (rate)))
        error = "could not write " + in;
    else
    {
        std::vector<std::string> command { AMBREL_RENDER_COMMAND, in, out, "--bits", "32" };
        command.insert (command.end(), options.begin(), options.end());
        const auto log = (folder / "render.log").string();
        if (runCommand (command, log) != 0)
            error = "ambrel-render failed, see " + log;
        else if (! readFloatWav (out, output, outRate) || outRate != static_cast<uint32_t> (rate))
            error = "ambrel-render wrote no 32-bit float WAV at the input's rate";
    }

    // On failure the folder is kept, so the log that error names can still be read.
    if (error.empty())
        std::filesystem::remove_all (folder);
    return output;
}

long firstDifference (const Signal& clapOutput, const Signal& reference, uint32_t delay)
{
    // memcmp compares bits, so NaNs with the same bits match while 0.0 and -0.0 differ. Each
    // channel stops at the shorter side: with delay 64 and 1000 samples in both, i runs 0 to 935,
    // and the index returned counts reference samples.
    for (size_t ch = 0; ch < reference.size(); ++ch)
        for (size_t i = 0; i + delay < clapOutput[ch].size() && i < reference[ch].size(); ++i)
            if (std::memcmp (&clapOutput[ch][i + delay], &reference[ch][i], sizeof (float)) != 0)
                return static_cast<long> (i);
    return -1;
}
} // namespace ambrel_clap_host
