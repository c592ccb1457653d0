#pragma once

#include "TestSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

/** A fresh folder per test for the renderer's input and output files, with ways to write and
    read audio files in it. */
class RenderTestFolder : public testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    /** Writes a float WAV (or AIFF) of a test signal with an impulse on the very last frame. */
    juce::File writeInput (const juce::String& name, double rate, int numChannels, int numFrames, int bits = 32)
    {
        juce::AudioBuffer<float> buffer (numChannels, numFrames);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto sine = test_signals::sine (330.0 + 110.0 * ch, rate, numFrames, 0.3f);
            buffer.copyFrom (ch, 0, sine.data(), numFrames);
            buffer.setSample (ch, numFrames - 1, 0.9f);
        }
        return writeFile (name, buffer, rate, bits);
    }

    juce::File writeFile (const juce::String& name, const juce::AudioBuffer<float>& buffer, double rate, int bits)
    {
        const auto file = folder.getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.deleteFile(); // an output stream appends to an existing file
        std::unique_ptr<juce::AudioFormat> format;
        if (file.hasFileExtension ("wav"))
            format = std::make_unique<juce::WavAudioFormat>();
        else
            format = std::make_unique<juce::AiffAudioFormat>();
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), bits, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    static juce::AudioBuffer<float> read (const juce::File& file, double* rate = nullptr)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        if (rate != nullptr)
            *rate = reader->sampleRate;
        return buffer;
    }

    /** Cuts a WAV or AIFF file short after the given number of whole frames and half of the next
        one, leaving its header's promise as it was; returns the frames the header promises. The
        audio data is found by its chunk name, independently of the readers. */
    static juce::int64 cutShort (const juce::File& file, juce::int64 framesKept, int bytesPerFrame)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto text = std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
        const auto isAiff = file.hasFileExtension ("aif;aiff");
        const auto chunk = text.find (isAiff ? "SSND" : "data");
        const auto dataStart = chunk + 8 + (isAiff ? 8 : 0); // AIFF's sound data has an offset and a block size first
        const auto dataBytes = static_cast<juce::int64> (bytes.getSize() - dataStart);
        file.replaceWithData (bytes.getData(),
                              dataStart + static_cast<size_t> (framesKept * bytesPerFrame + bytesPerFrame / 2));
        return dataBytes / bytesPerFrame;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ambrel-render-tests-" + juce::Uuid().toString());
};
