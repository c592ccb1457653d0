#pragma once

#include <clap/clap.h>

#include <vector>

namespace ambrel_clap_host
{
/** Parameter-value events for one process or flush call, in the order of their times. */
class InputEvents
{
public:
    InputEvents() = default;
    InputEvents (const InputEvents&) = delete; // the list's context points here
    InputEvents& operator= (const InputEvents&) = delete;

    void add (uint32_t time, clap_id id, double value);
    const clap_input_events* clap() const { return &list; }
    bool empty() const { return events.empty(); }

private:
    std::vector<clap_event_param_value> events;
    clap_input_events list { this, size, get };

    static uint32_t size (const clap_input_events* list);
    static const clap_event_header* get (const clap_input_events* list, uint32_t index);
};

/** Accepts every event the plug-in sends and keeps the parameter values among them. */
class OutputEvents
{
public:
    OutputEvents() = default;
    OutputEvents (const OutputEvents&) = delete;
    OutputEvents& operator= (const OutputEvents&) = delete;

    const clap_output_events* clap() const { return &list; }
    const std::vector<clap_event_param_value>& paramValues() const { return values; }

private:
    std::vector<clap_event_param_value> values;
    clap_output_events list { this, tryPush };

    static bool tryPush (const clap_output_events* list, const clap_event_header* event);
};
} // namespace ambrel_clap_host
