-- Host test session for ardour7-lua (headless Ardour, "None (Dummy)" backend).
-- Driven by environment variables:
--   VANTOR_PHASE          "create": new session with a MIDI track holding
--                         [MIDI source] -> [plug-in] -> [MIDI counter], read
--                         the plug-in's defaults in the host, set the
--                         parameters, save;  "reopen": load that session,
--                         check it still runs, read the values set before in
--                         the host, save.
--   VANTOR_SESSION_DIR, VANTOR_SESSION_NAME
--   VANTOR_FORMAT         "LV2" or "VST3";  VANTOR_PLUGIN  LV2 URI or VST3 name
--   VANTOR_PARAMS         "id|name|minimum|maximum|default|value;..." (plain
--                         values: for LV2 the values the host sets, for VST3
--                         they are normalised with the range)
-- Prints "VANTOR-STEP <step>" as it goes, "VANTOR-FAIL <step>: <why>" on a
-- failure and "VANTOR-OK" at the end.

local phase = os.getenv ("VANTOR_PHASE")
local dir = os.getenv ("VANTOR_SESSION_DIR")
local name = os.getenv ("VANTOR_SESSION_NAME")
local format = os.getenv ("VANTOR_FORMAT")
local plugin_id = os.getenv ("VANTOR_PLUGIN")
local track_name = "Vantor"
local source_name = "Vantor Test MIDI Source"
local counter_name = "Vantor Test MIDI Counter"
local step = "start"

local function set_step (s) step = s; print ("VANTOR-STEP " .. s) end
local function fail (why) print ("VANTOR-FAIL " .. step .. ": " .. why); os.exit (1) end
local function check (ok, why) if not ok then fail (why) end end
local function sleep (seconds) ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000)) end

local params = {}
for entry in string.gmatch (os.getenv ("VANTOR_PARAMS") or "", "[^;]+") do
	local fields = {}
	for field in string.gmatch (entry, "[^|]+") do fields[#fields + 1] = field end
	check (#fields == 6, "bad VANTOR_PARAMS entry " .. entry)
	local lo, hi, default, value = tonumber (fields[3]), tonumber (fields[4]), tonumber (fields[5]), tonumber (fields[6])
	params[#params + 1] = { id = fields[1], label = fields[2],
		default = { plain = default, normalised = (default - lo) / (hi - lo) },
		value = value, normalised = (value - lo) / (hi - lo) }
end

-- Shared-memory counters of the test's Lua processors.
local function shm (proc, index)
	return proc:to_insert ():plugin (0):to_luaproc ():shmem ():atomic_get_int (index)
end

-- The plug-in's parameter controls, by id: LV2 properties or VST3 parameters.
local function controls (proc)
	local found = {}
	if format == "LV2" then
		local automatable = proc:to_automatable ()
		for param in automatable:all_automatable_params ():iter () do
			local control = automatable:automation_control (param, false)
			local id = control:name ():match ("^property%-.*:(%w+)$")
			if id then
				found[id] = {
					get = function () return control:get_value () end,
					set = function (p) control:set_value (p.value, PBD.GroupControlDisposition.NoGroup) end,
					want = function (p) return p.value end,
					default = function (p) return p.default.plain end }
			end
		end
	else
		local plugin = proc:to_insert ():plugin (0)
		for index = 0, plugin:parameter_count () - 1 do
			local label = plugin:parameter_label (index)
			for _, p in ipairs (params) do
				if p.label == label then
					found[p.id] = {
						get = function () return ARDOUR.LuaAPI.get_processor_param (proc, index) end,
						set = function (q) ARDOUR.LuaAPI.set_processor_param (proc, index, q.normalised) end,
						want = function (q) return q.normalised end,
						default = function (q) return q.default.normalised end }
				end
			end
		end
	end
	for _, p in ipairs (params) do
		check (found[p.id] ~= nil, "the host shows no parameter " .. p.id .. " (" .. p.label .. ")")
	end
	return found
end

-- The source adds MIDI before the plug-in and the counter sees what comes
-- out of it. Between stopping the source before and after a run, everything
-- it sent must have arrived unchanged and nothing else (the strip is not
-- playing).
local function check_processing (source, counter, seconds)
	source:deactivate ()
	sleep (0.3)
	local sent0, sent_sum0 = shm (source, 0), shm (source, 1)
	local seen0, seen_sum0 = shm (counter, 1), shm (counter, 2)
	local blocks = shm (counter, 0)
	source:activate ()
	sleep (seconds)
	source:deactivate ()
	sleep (0.3)
	check (shm (counter, 0) > blocks, "the track's processors ran no blocks in " .. seconds .. " s")
	local sent, sent_sum = shm (source, 0) - sent0, shm (source, 1) - sent_sum0
	local seen, seen_sum = shm (counter, 1) - seen0, shm (counter, 2) - seen_sum0
	check (sent > 0, "the MIDI source sent nothing")
	check (seen == sent and seen_sum == sent_sum,
		string.format ("MIDI through the plug-in: sent %d events (byte sum %d), the counter saw %d (byte sum %d)",
			sent, sent_sum, seen, seen_sum))
	print (string.format ("VANTOR-INFO %d blocks in %.1f s, %d MIDI events passed through",
		shm (counter, 0) - blocks, seconds + 0.3, seen))
	source:activate ()
end

local function processors_of (route)
	local found = {}
	local i = 0
	while true do
		local proc = route:nth_processor (i)
		if proc:isnil () then break end
		found[#found + 1] = proc
		i = i + 1
	end
	return found
end

set_step ("select the None (Dummy) backend")
check (AudioEngine:set_backend ("None (Dummy)", "", "") ~= nil, "no dummy backend")

local source, plugin, counter
if phase == "create" then
	set_step ("create the session")
	check (create_session (dir, name, 48000) ~= nil, "create_session failed for " .. dir)

	set_step ("add a MIDI track")
	local midi = ARDOUR.DataType ("midi")
	local tracks = Session:new_midi_track (ARDOUR.ChanCount (midi, 1), ARDOUR.ChanCount (midi, 1), false,
		ARDOUR.PluginInfo (), nil, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true, true)
	check (tracks:size () == 1, "new_midi_track made no track")
	local track = tracks:front ()

	set_step ("instantiate the plug-in on the track")
	source = ARDOUR.LuaAPI.new_luaproc (Session, source_name)
	counter = ARDOUR.LuaAPI.new_luaproc (Session, counter_name)
	check (not source:isnil () and not counter:isnil (), "the test's Lua processors are not installed")
	local kind = format == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
	plugin = ARDOUR.LuaAPI.new_plugin (Session, plugin_id, kind, "")
	check (not plugin:isnil (), format .. " plug-in " .. plugin_id .. " not found or not instantiated")
	check (track:add_processor_by_index (source, 0, nil, true) == 0, "cannot add the MIDI source")
	check (track:add_processor_by_index (plugin, 1, nil, true) == 0, "cannot add the plug-in")
	check (track:add_processor_by_index (counter, 2, nil, true) == 0, "cannot add the MIDI counter")
else
	set_step ("reopen the session")
	check (load_session (dir, name) ~= nil, "load_session failed for " .. dir)
	local route = Session:route_by_name (track_name)
	check (not route:isnil (), "the session has no track " .. track_name)
	for _, proc in ipairs (processors_of (route)) do
		if proc:display_name () == source_name then source = proc
		elseif proc:display_name () == counter_name then counter = proc
		elseif proc:to_insert ():isnil () == false and proc:name () == "Vantor Chords" then plugin = proc end
	end
	check (plugin ~= nil, "the plug-in is no longer on the track")
	check (source ~= nil and counter ~= nil, "the test's Lua processors are no longer on the track")
end

-- The processors must be in this order, all active.
local order = {}
for _, proc in ipairs (processors_of (Session:route_by_name (track_name))) do
	local n = proc:display_name ()
	if n == source_name or n == counter_name or n == plugin:display_name () then order[#order + 1] = n end
end
check (#order == 3 and order[1] == source_name and order[3] == counter_name,
	"unexpected processor order: " .. table.concat (order, ", "))
check (plugin:active (), "the plug-in is not active")

set_step ("process blocks (" .. phase .. ")")
check_processing (source, counter, 1.5)

local found = controls (plugin)

-- What the host shows for each parameter must be what the plug-in holds.
-- Ardour 7 shows an LV2 property as the value it last set itself (0 before
-- that, and after reopening): it ignores the values the plug-in reports
-- (patch:Set), so for LV2 only the values it has just set are checked.
local function check_values (which, want, lv2_too)
	for _, p in ipairs (params) do
		local got = found[p.id].get ()
		print (string.format ("VANTOR-PARAM %s %s %.4f", which, p.id, got))
		if format == "VST3" or lv2_too then
			check (math.abs (got - want (p)) < 1e-4,
				string.format ("%s reads %.6f in the host, expected %.6f", p.id, got, want (p)))
		end
	end
end

if phase == "create" then
	set_step ("read the plug-in's defaults in the host")
	check_values ("default", function (p) return found[p.id].default (p) end, false)

	set_step ("set the parameters from the host")
	for _, p in ipairs (params) do found[p.id].set (p) end
	sleep (0.5)
end

set_step ("read the parameters back from the host (" .. phase .. ")")
check_values ("set", function (p) return found[p.id].want (p) end, phase == "create")

set_step ("process blocks after setting parameters (" .. phase .. ")")
check_processing (source, counter, 0.5)

set_step ("save the session (" .. phase .. ")")
check (Session:save_state ("", false, false, false, false, false) == 0, "save_state failed")

set_step ("close the session (" .. phase .. ")")
close_session ()
print ("VANTOR-OK")
