#pragma once

/** Crossfade state of one switched stage: the old path keeps running beside the new one
    until it has faded out. */
struct SelectorFade
{
    static constexpr double fadeSeconds = 0.010;

    int current = -1;
    int previous = -1;
    int remaining = 0;
    int length = 1;
};
