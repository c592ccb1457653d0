-- Reports what Ardour finds of a plug-in, run headless by ardour7-lua inside a throwaway session:
--
--   ardour7-lua list_plugins.lua SESSION_DIR NAME PRESET...
--
-- On standard error, for each format Ardour lists the plug-in in: PLUGIN <format> <unique id>, then
-- for each PRESET asked for and for the empty name, PRESET <format> [<name>] <factory|user|missing>
-- as an instance of the plug-in finds it. Ardour's Lua has no list of an instance's presets, so the
-- caller names the ones it expects.
local sessionDir, pluginName = arg[1], arg[2]
local presetNames = { table.unpack (arg, 3) }
presetNames[#presetNames + 1] = ""

local function report (...)
	io.stderr:write (table.concat ({ ... }, " ") .. "\n")
end

if not create_session (sessionDir, "ambrel-package", 48000) then
	report ("FAIL could not create a session")
	os.exit (1)
end

local formats = { [ARDOUR.PluginType.LV2] = "LV2", [ARDOUR.PluginType.VST3] = "VST3" }

for info in ARDOUR.LuaAPI.list_plugins ():iter () do
	local format = formats[info.type]
	if info.name == pluginName and format then
		report ("PLUGIN", format, info.unique_id)
		local processor = ARDOUR.LuaAPI.new_plugin (Session, info.unique_id, info.type, "")
		if processor:isnil () then
			report ("FAIL", "no", format, "instance")
		else
			local plugin = processor:to_insert ():plugin (0)
			for _, name in ipairs (presetNames) do
				local preset = plugin:preset_by_label (name)
				local found = not preset and "missing" or preset.user and "user" or "factory"
				report ("PRESET", format, "[" .. name .. "]", found)
			end
		end
	end
end

close_session ()
