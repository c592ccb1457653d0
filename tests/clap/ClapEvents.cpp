/*
 * Backs CLAP's input and output event lists with vectors. Each object's clap_input_events or
 * clap_output_events carries the object itself as ctx, and the static callbacks cast ctx back to
 * reach the vector. InputEvents hands the plug-in parameter-value events in the order add was
 * called. OutputEvents accepts every pushed event but copies out only parameter values.
 */
#include "ClapEvents.h"

#include <cstring>

namespace ambrel_clap_host
{
void InputEvents::add (uint32_t time, clap_id id, double value)
{
    clap_event_param_value event {};
    event.header.size = sizeof (event);
    event.header.time = time;
    event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    event.header.type = CLAP_EVENT_PARAM_VALUE;
    event.header.flags = 0;
    event.param_id = id;
    event.cookie = nullptr; // the host need not keep the plug-in's cookies
    // -1 in these four fields makes the value apply to every note, port, channel and key, not to
    // one voice.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    events.push_back (event);
}

uint32_t InputEvents::size (const clap_input_events* list)
{
    return static_cast<uint32_t> (static_cast<const InputEvents*> (list->ctx)->events.size());
}

const clap_event_header* InputEvents::get (const clap_input_events* list, uint32_t index)
{
    const auto& events = static_cast<const InputEvents*> (list->ctx)->events;
    // An index past the end yields null rather than a read outside the vector.
    return index < events.size() ? &events[index].header : nullptr;
}

bool OutputEvents::tryPush (const clap_output_events* list, const clap_event_header* event)
{
    auto& self = *static_cast<OutputEvents*> (list->ctx);
    if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE
        && event->size >= sizeof (clap_event_param_value))
    {
        clap_event_param_value value;
        // Only the size of clap_event_param_value is copied, and the size check above guarantees
        // that many bytes exist.
        std::memcpy (&value, event, sizeof value);
        self.values.push_back (value);
    }
    return true;
}
} // namespace ambrel_clap_host
