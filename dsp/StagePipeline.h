#pragma once

#include "SkewedStages.h"

#include <cstddef>
#include <tuple>
#include <utility>

/** A chain of stages declared as a list and run skewed in time (see runSkewedStages): each
    stage's place in the list is its index, so a stage is added or moved by editing the list.

    A stage is a callable stage (input, frame) that takes what the stage before it handed over
    for that frame and returns its own handoff for the next stage; its type is the stage's own
    business (a frame of lanes, or a frame with a side-chain value beside it). The first stage
    takes source (frame), and sink (output, frame) takes the last stage's output. */
namespace StagePipeline
{
namespace detail
{
template <typename Input, typename... Stages>
struct Handoffs
{
    using type = std::tuple<>;
};

template <typename Input, typename First, typename... Rest>
struct Handoffs<Input, First, Rest...>
{
    using Output = decltype (std::declval<First&>() (std::declval<Input>(), 0));
    using type = decltype (std::tuple_cat (std::declval<std::tuple<Output>>(),
                                           std::declval<typename Handoffs<Output, Rest...>::type>()));
};

/** Runs stage k and then the stages before it, so that each takes its input before the stage
    before it overwrites it. */
template <std::size_t k, typename Stages, typename HandoffTuple, typename Source, typename Sink, typename Has>
[[gnu::always_inline]] inline void runFrom (Stages& stages, HandoffTuple& handoffs, Source& source, Sink& sink, int t,
                                            Has has) noexcept
{
    constexpr auto last = std::tuple_size_v<Stages> - 1;

    if (has (static_cast<int> (k)))
    {
        const auto frame = t - static_cast<int> (k);
        auto& stage = std::get<k> (stages);

        const auto output = [&]() __attribute__ ((always_inline))
        {
            if constexpr (k == 0)
                return stage (source (frame), frame);
            else
                return stage (std::get<k - 1> (handoffs), frame);
        }
        ();

        if constexpr (k == last)
            sink (output, frame);
        else
            std::get<k> (handoffs) = output;
    }

    if constexpr (k > 0)
        runFrom<k - 1> (stages, handoffs, source, sink, t, has);
}
} // namespace detail

/** Runs the stages of the tuple over numFrames frames. Inline into its caller, as
    runSkewedStages is, so that the stages' states stay in registers. */
template <typename Source, typename Sink, typename... Stages>
[[gnu::always_inline]] inline void run (int numFrames, Source&& source, Sink&& sink,
                                        std::tuple<Stages...> stages) noexcept
{
    static_assert (sizeof...(Stages) > 0);

    using First = decltype (source (0));
    typename detail::Handoffs<First, Stages...>::type handoffs {};

    runSkewedStages<static_cast<int> (sizeof...(Stages))> (
        numFrames, [&](int t, auto has) __attribute__ ((always_inline)) {
            detail::runFrom<sizeof...(Stages) - 1> (stages, handoffs, source, sink, t, has);
        });
}
} // namespace StagePipeline
