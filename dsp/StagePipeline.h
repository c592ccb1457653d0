#pragma once

#include "SkewedStages.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

/** A chain of stages declared as a list and run skewed in time (see runSkewedStages): each
    stage's place in the list is its place in the pipeline, so a stage is added or moved by editing
    the list.

    A stage is a callable stage (input, frame) that takes what the stage before it handed over
    for that frame and returns its own handoff for the next stage; its type is the stage's own
    business (a frame of lanes, or a frame with a side-chain value beside it). The first stage
    takes source (frame), and sink (output, frame) takes the last stage's output.

    Two stages that follow each other can share a register's lanes: where a.pairWith (b) exists,
    the pipeline runs that pair in place of the two. A pair takes span places of the pipeline, one
    frame apart: it is called as stage (input, frame, has), where frame is the first place's frame
    and has (i) tells whether place i has a frame at this step. A stage with a finish () is told
    when the block is over, to write back what it keeps. */
namespace StagePipeline
{
namespace detail
{
template <typename Stage, typename = void>
struct SpanOf : std::integral_constant<int, 1>
{
};

template <typename Stage>
struct SpanOf<Stage, std::void_t<decltype (Stage::span)>> : std::integral_constant<int, Stage::span>
{
};

/** Every place has a frame: for working out the handoffs' types. */
struct Everywhere
{
    constexpr bool operator() (int) const noexcept { return true; }
};

template <typename Stage, typename Input, typename Has>
[[gnu::always_inline]] inline auto call (Stage& stage, const Input& input, int frame, int place, Has has) noexcept
{
    if constexpr (SpanOf<Stage>::value == 1)
        return stage (input, frame);
    else
    {
        const auto hasAt = [=](int i) __attribute__ ((always_inline)) { return has (place + i); };
        return stage (input, frame, hasAt);
    }
}

template <typename Input, typename... Stages>
struct Handoffs
{
    using type = std::tuple<>;
};

template <typename Input, typename First, typename... Rest>
struct Handoffs<Input, First, Rest...>
{
    using Output = decltype (call (std::declval<First&>(), std::declval<Input>(), 0, 0, Everywhere {}));
    using type = decltype (std::tuple_cat (std::declval<std::tuple<Output>>(),
                                           std::declval<typename Handoffs<Output, Rest...>::type>()));
};

template <typename Input, typename Stages>
struct HandoffsOf;

template <typename Input, typename... Stages>
struct HandoffsOf<Input, std::tuple<Stages...>> : Handoffs<Input, Stages...>
{
};

/** The first place of stage k. */
template <std::size_t k, typename Stages>
constexpr int placeOf() noexcept
{
    if constexpr (k == 0)
        return 0;
    else
        return placeOf<k - 1, Stages>() + SpanOf<std::tuple_element_t<k - 1, Stages>>::value;
}

template <typename A, typename B, typename = void>
struct Pairs : std::false_type
{
};

template <typename A, typename B>
struct Pairs<A, B, std::void_t<decltype (std::declval<const A&>().pairWith (std::declval<const B&>()))>>
    : std::true_type
{
};

template <std::size_t i, typename Stages>
constexpr bool pairsAt() noexcept
{
    if constexpr (i + 1 < std::tuple_size_v<Stages>)
        return Pairs<std::tuple_element_t<i, Stages>, std::tuple_element_t<i + 1, Stages>>::value;
    else
        return false;
}

/** The stages from i on, each two that can share a register paired, from the first on. */
template <std::size_t i, typename Stages>
auto pairFrom (const Stages& stages) noexcept
{
    constexpr auto size = std::tuple_size_v<Stages>;

    if constexpr (i == size)
        return std::tuple<> {};
    else if constexpr (pairsAt<i, Stages>())
    {
        auto pair = std::get<i> (stages).pairWith (std::get<i + 1> (stages));
        return std::tuple_cat (std::tuple<decltype (pair)> (pair), pairFrom<i + 2> (stages));
    }
    else
        return std::tuple_cat (std::tuple<std::tuple_element_t<i, Stages>> (std::get<i> (stages)),
                               pairFrom<i + 1> (stages));
}

template <typename Stage, typename = void>
struct Finishes : std::false_type
{
};

template <typename Stage>
struct Finishes<Stage, std::void_t<decltype (std::declval<Stage&>().finish())>> : std::true_type
{
};

/** Runs stage k and then the stages before it, so that each takes its input before the stage
    before it overwrites it. */
template <std::size_t k, typename Stages, typename HandoffTuple, typename Source, typename Sink, typename Has>
[[gnu::always_inline]] inline void runFrom (Stages& stages, HandoffTuple& handoffs, Source& source, Sink& sink, int t,
                                            Has has) noexcept
{
    constexpr auto last = std::tuple_size_v<Stages> - 1;
    constexpr auto place = placeOf<k, Stages>();
    auto& stage = std::get<k> (stages);
    using Stage = std::remove_reference_t<decltype (stage)>;

    const auto anyPlaceHasFrame = [&]() __attribute__ ((always_inline))
    {
        auto any = false;
        for (int i = 0; i < SpanOf<Stage>::value; ++i)
            any = any || has (place + i);
        return any;
    };

    if (anyPlaceHasFrame())
    {
        const auto frame = t - place;

        const auto output = [&]() __attribute__ ((always_inline))
        {
            // A first stage of several places may run where its first place has no frame left
            // to read: it gets an empty input there, which it leaves unread.
            if constexpr (k == 0)
                return call (stage, has (place) ? source (frame) : decltype (source (frame)) {}, frame, place, has);
            else
                return call (stage, std::get<k - 1> (handoffs), frame, place, has);
        }
        ();

        // The last stage's output is its last place's frame, where it has one.
        if constexpr (k == last)
        {
            constexpr auto lastPlace = SpanOf<Stage>::value - 1;
            if (has (place + lastPlace))
                sink (output, frame - lastPlace);
        }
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
                                        std::tuple<Stages...> declared) noexcept
{
    static_assert (sizeof...(Stages) > 0);

    auto stages = detail::pairFrom<0> (declared);
    using Paired = decltype (stages);
    constexpr auto numPlaces = detail::placeOf<std::tuple_size_v<Paired>, Paired>();

    using First = decltype (source (0));
    typename detail::HandoffsOf<First, Paired>::type handoffs {};

    runSkewedStages<numPlaces> (
        numFrames, [&](int t, auto has) __attribute__ ((always_inline)) {
            detail::runFrom<std::tuple_size_v<Paired> - 1> (stages, handoffs, source, sink, t, has);
        });

    std::apply (
        [] (auto&... stage)
        {
            const auto finish = [] (auto& one)
            {
                if constexpr (detail::Finishes<std::remove_reference_t<decltype (one)>>::value)
                    one.finish();
            };
            (finish (stage), ...);
        },
        stages);
}
} // namespace StagePipeline
