#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives a slider a value that tells its listeners of a change at once, on the calling (message)
    thread, instead of through a posted message.

    The slider listens to its own value. With the framework's value, every change that a parameter
    attachment brings over from the audio thread woke the message thread twice: once for the
    attachment and once more for the value's notice, which then finds the slider already up to
    date. Under automation that is one wake-up per audio block saved. */
void makeValueNoticesSynchronous (juce::Slider&);
