-- One step of the DAW test, run headless by ardour7-lua on Ardour's Dummy backend:
--
--   ardour7-lua ardour_session.lua create SESSION_DIR NAME FRAMES SETTING...
--   ardour7-lua ardour_session.lua play   SESSION_DIR NAME FRAMES
--   ardour7-lua ardour_session.lua reload SESSION_DIR NAME FRAMES
--
-- SETTING is ID:VST3_INDEX:PLAIN:NORMALISED. Every line the driver reads goes to standard error and
-- starts with a keyword: SOURCE <input> <path> (a file to fill with the test input), BOUNCE <track>
-- <pass> <path>... (a track's bounce, one file per channel), FAIL <why>.

local step, sessionDir, sessionName, frames = arg[1], arg[2], arg[3], tonumber (arg[4])

local function report (...)
	io.stderr:write (table.concat ({ ... }, " ") .. "\n")
end

local function fail (why)
	report ("FAIL", why)
	os.exit (1)
end

-- The plug-in's identities, as the driver found them in the bundles.
local lv2Uri = os.getenv ("AMBREL_LV2_URI")
local vst3Uid = os.getenv ("AMBREL_VST3_UID")
-- Ardour 7.3's Lua knows no name for the automation type of LV2 patch properties; it is the next
-- after PluginAutomation.
local pluginPropertyAutomation = ARDOUR.AutomationType.PluginAutomation + 1

-- name, input, plug-in format (nil: no plug-in), CUERPO automated
local tracks = {
	{ "dry-mono", "mono" }, { "dry-stereo", "stereo" },
	{ "lv2-mono", "mono", "lv2" }, { "lv2-stereo", "stereo", "lv2" },
	{ "vst3-mono", "mono", "vst3" }, { "vst3-stereo", "stereo", "vst3" },
	{ "vst3-automated", "sine", "vst3", true },
}

local inputChannels = { mono = 1, stereo = 2, sine = 2 }

-- The plug-in's LV2 parameters are patch properties; Ardour gives each a control of its own.
local function lv2PropertyControls (insert)
	local controls = {}
	for id = 1, 4000 do
		local parameter = Evoral.Parameter (pluginPropertyAutomation, 0, id)
		local control = insert:to_automatable ():automation_control (parameter, false)
		if not control:isnil () then
			local parameterId = control:name ():match (":([%u_]+)$")
			if parameterId then controls[parameterId] = control end
		end
	end
	return controls
end

local function applySettings (processor, format, settings)
	local properties = format == "lv2" and lv2PropertyControls (processor:to_insert ()) or nil
	for _, setting in ipairs (settings) do
		local id, index, plain, normalised = setting:match ("^([%u_]+):(%d+):([^:]+):([^:]+)$")
		if not id then fail ("bad setting " .. setting) end
		if format == "lv2" then
			if not properties[id] then fail ("no LV2 control for " .. id) end
			properties[id]:set_value (tonumber (plain), PBD.GroupControlDisposition.NoGroup)
		elseif not ARDOUR.LuaAPI.set_processor_param (processor, tonumber (index), tonumber (normalised)) then
			fail ("could not set " .. id)
		end
	end
end

-- CUERPO (VST3 parameter 6) sweeps from -12 to +12 dB and back within the second second.
local function automateCuerpo (processor)
	local list = ARDOUR.LuaAPI.plugin_automation (processor, 6)
	if list:isnil () then fail ("no automation list for CUERPO") end
	local second = 48000
	for _, point in ipairs ({ { 1.0, 0.0 }, { 1.25, 1.0 }, { 1.5, 1.0 }, { 1.75, 0.0 } }) do
		list:add (Temporal.timepos_t (math.floor (point[1] * second)), point[2], false, true)
	end
	local parameter = Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, 6)
	processor:to_automatable ():automation_control (parameter, false):set_automation_state (ARDOUR.AutoState.Play)
end

local function withFadesOff (playlist)
	for region in playlist:region_list ():iter () do
		local audio = region:to_audioregion ()
		audio:set_fade_in_active (false)
		audio:set_fade_out_active (false)
	end
end

local function reportSources (groupName, region)
	local audio = region:to_audioregion ()
	for channel = 0, audio:n_channels () - 1 do
		report ("SOURCE", groupName, region:source (channel):to_filesource ():path ())
	end
end

local function bounce (track, pass)
	local region = track:bounce_range (0, frames, ARDOUR.InterThreadInfo (), track:main_outs (), false,
	                                   track:name () .. "-" .. pass)
	if region:isnil () then fail ("bounce of " .. track:name () .. " failed") end
	local paths = {}
	for channel = 0, region:to_audioregion ():n_channels () - 1 do
		paths[#paths + 1] = region:source (channel):to_filesource ():path ()
	end
	report ("BOUNCE", track:name (), pass, table.concat (paths, " "))
end

local function waitForCycles ()
	if not ARDOUR.LuaAPI.wait_for_process_callback (4, 2000) then fail ("the engine does not run") end
end

local function trackNamed (name)
	local route = Session:route_by_name (name)
	if route:isnil () then fail ("no track " .. name) end
	return route:to_track ()
end

local function pluginOf (track)
	local processor = track:nth_plugin (0)
	if processor:isnil () then fail ("no plug-in on " .. track:name ()) end
	return processor
end

local function create (settings)
	if not create_session (sessionDir, sessionName, 48000) then fail ("could not create the session") end

	-- A silent whole-file region of the right length for each input; the driver writes the test
	-- input into their files before the session is opened again.
	local inputs = {}
	for _, spec in ipairs (tracks) do
		local name, input, format = spec[1], spec[2], spec[3]
		local list = Session:new_audio_track (inputChannels[input], 2, nil, 1, name,
		                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
		local track = list:front ()
		if not inputs[input] then
			inputs[input] = track:bounce_range (0, frames, ARDOUR.InterThreadInfo (), track:main_outs (), false,
			                                    "input-" .. input)
			reportSources (input, inputs[input])
		end
		track:playlist ():add_region (inputs[input], Temporal.timepos_t (0), 1, false, 0, 0, false)
		withFadesOff (track:playlist ())

		if format then
			local processor = format == "lv2"
			                  and ARDOUR.LuaAPI.new_plugin (Session, lv2Uri, ARDOUR.PluginType.LV2, "")
			                  or ARDOUR.LuaAPI.new_plugin (Session, vst3Uid, ARDOUR.PluginType.VST3, "")
			if processor:isnil () then fail ("no " .. format .. " plug-in") end
			if track:add_processor_by_index (processor, 0, nil, true) ~= 0 then fail ("could not insert on " .. name) end
			applySettings (processor, format, settings)
			waitForCycles () -- LV2 settings reach the plug-in as messages with its next cycles
			if spec[4] then automateCuerpo (processor) end
		end
	end

	Session:save_state ("")
	close_session ()
end

local function play ()
	if not load_session (sessionDir, sessionName) then fail ("could not load the session") end

	for _, spec in ipairs (tracks) do
		local track = trackNamed (spec[1])
		bounce (track, "first")
		if spec[3] and not spec[4] then
			-- The same instance again, deactivated and activated in between as Ardour does when an
			-- insert is switched off and on. Ardour's bounces reset a VST3 on their own (they change
			-- its block size), an LV2 not. The engine takes the switch with its next cycles.
			local processor = pluginOf (track)
			processor:deactivate ()
			waitForCycles ()
			processor:activate ()
			waitForCycles ()
			bounce (track, "second")
			processor:to_insert ():enable (false) -- the host's bypass
			bounce (track, "bypassed")
			processor:to_insert ():enable (true)
		end
	end

	-- A VST3 takes a parameter change, the host's bypass included, with its next cycle; the
	-- saved session must not catch it before then.
	waitForCycles ()
	Session:save_state ("")
	close_session ()
end

local function reload ()
	if not load_session (sessionDir, sessionName) then fail ("could not load the session") end
	for _, spec in ipairs (tracks) do
		if spec[3] then bounce (trackNamed (spec[1]), "reloaded") end
	end
	close_session ()
end

if step == "create" then
	create ({ table.unpack (arg, 5) })
elseif step == "play" then
	play ()
elseif step == "reload" then
	reload ()
else
	fail ("unknown step " .. tostring (step))
end
