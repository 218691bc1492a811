-- Drives a headless Ardour session (ardour7-lua) for scripts/test-ardour.sh.
--   session.lua create DIR NAME TYPE PLUGIN SECONDS
--     a new session with one stereo track, a take of SECONDS recorded from
--     the dummy backend (up to three tries, should Ardour drop one; each
--     take's file is then replaced by the test clip), and the plug-in on the
--     track with its program "Devilish" loaded
--   session.lua programs DIR NAME
--     loads the session, then the program "Helium", then "Devilish", and
--     prints what the plug-in holds after each; saves nothing
--   session.lua modify DIR NAME
--     loads the session, loads the program "Helium", types values into
--     some parameters and saves
--   session.lua dump DIR NAME
--     loads the session and prints what the plug-in holds
-- Every result line starts with "result "; a failure reports "error ..." and
-- ends the script with an error, so the exit status is non-zero.
io.stdout:setvbuf("no")

local mode, dir, name = arg[1], arg[2], arg[3]

-- Results go to the file named by SPRINZ_RESULTS (Ardour's threads write to
-- standard output too, in the middle of lines), or to standard output.
local results_path = os.getenv("SPRINZ_RESULTS")
local results = results_path and assert(io.open(results_path, "a")) or io.stdout
local function report(line)
  results:write(line, "\n")
  results:flush()
end

local function fail(text)
  report("error " .. text)
  error(text)
end

local function start_engine(device)
  ARDOUR.config():set_hide_dummy_backend(false)
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  if backend:isnil() then fail("no dummy backend") end
  backend:set_device_name(device)
  backend:set_sample_rate(48000)
  backend:set_buffer_size(512)
end

-- The first plug-in of the first track.
local function find_plugin()
  for route in Session:get_tracks():iter() do
    local proc = route:nth_plugin(0)
    if not proc:isnil() then return proc end
  end
  fail("no plug-in in the session")
end

local function load_program(proc, label)
  local plugin = proc:to_insert():plugin(0)
  local preset = plugin:preset_by_label(label)
  if preset == nil or preset.uri == "" then fail("no program " .. label) end
  if not plugin:load_preset(preset) then fail("cannot load program " .. label) end
end

local function dump(proc)
  local plugin = proc:to_insert():plugin(0)
  local info = plugin:get_info()
  report(string.format("result plugin name=%s creator=%s inputs=%d outputs=%d", plugin:name(), info.creator,
    info.n_inputs:n_audio(), info.n_outputs:n_audio()))
  local values = {}
  for i = 0, plugin:parameter_count() - 1 do
    local control, refs = plugin:nth_parameter(i, true)
    local ok = refs[2]
    if ok and plugin:parameter_is_input(control) and plugin:parameter_is_control(control) then
      values[#values + 1] = string.format("%s=%.4f", plugin:parameter_label(control):gsub(" ", "_"),
        ARDOUR.LuaAPI.get_processor_param(proc, i, true))
    end
  end
  report("result values " .. table.concat(values, " "))
  report("result program " .. plugin:last_preset().label)
end

if mode == "create" then
  local ptype, pname, seconds = ARDOUR.PluginType[arg[4]], arg[5], tonumber(arg[6])
  start_engine("Silence")
  if create_session(dir, name, 48000) == nil then fail("cannot create the session") end
  local tracks = Session:new_audio_track(2, 2, nil, 1, "Clip", ARDOUR.PresentationInfo.max_order,
    ARDOUR.TrackMode.Normal, true)
  local track = tracks:front()
  local function state()
    return string.format("rolling=%s recording=%s regions=%d", tostring(Session:transport_rolling()),
      tostring(Session:actively_recording()), track:playlist():region_list():size())
  end
  -- Requests reach the process thread a cycle or more later, and the butler
  -- writes a take out when it gets to it: on a loaded machine that can take
  -- seconds. Answers whether the test came true within `seconds`.
  local function wait_for(seconds, test)
    for _ = 1, seconds * 20 do
      if test() then return true end
      sleep(0.05)
    end
    return test()
  end
  track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  if not wait_for(10, function() return track:rec_enable_control():get_value() == 1 end) then
    fail("the track does not arm (" .. state() .. ")")
  end
  -- The take only carries the region the clip replaces: should Ardour lose
  -- one (it drops a capture it could not write in time), record again. A
  -- take that shows up late as well only makes the clip longer: every take's
  -- file is replaced by the clip.
  local recorded = false
  for attempt = 1, 3 do
    Session:maybe_enable_record(false)
    Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    if not wait_for(10, function() return Session:actively_recording() end) then
      fail("recording does not start (" .. state() .. ")")
    end
    sleep(seconds)
    Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    -- The take becomes a region once the butler has finished writing it.
    recorded = wait_for(10, function()
      return not Session:transport_rolling() and track:playlist():region_list():size() > 0
    end)
    if recorded then break end
    print(string.format("take %d not recorded (%s)", attempt, state()))
    if not wait_for(10, function() return not Session:transport_rolling() end) then
      fail("the transport does not stop (" .. state() .. ")")
    end
  end
  if not recorded then fail("no take recorded (" .. state() .. ")") end
  track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  -- What Ardour's plug-in list (scanner caches, LV2_PATH) holds under the name.
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == ptype and (info.name == pname or info.unique_id == pname) then
      report(string.format("result listed name=%s creator=%s inputs=%d outputs=%d", info.name, info.creator,
        info.n_inputs:n_audio(), info.n_outputs:n_audio()))
    end
  end
  local proc = ARDOUR.LuaAPI.new_plugin(Session, pname, ptype, "")
  if proc:isnil() then fail("Ardour does not know the plug-in " .. pname) end
  if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("cannot insert the plug-in") end
  load_program(proc, "Devilish")
  dump(proc)
  Session:save_state("", false, false, false, false, false)
elseif mode == "modify" then
  start_engine("Silence")
  if load_session(dir, name) == nil then fail("cannot load the session") end
  local proc = find_plugin()
  load_program(proc, "Helium")
  -- Values no program holds; the plug-in's own index order.
  local plugin = proc:to_insert():plugin(0)
  local settings = { 0.5, 0.25, 0.75, 0.4 }
  local n = 0
  for i = 0, plugin:parameter_count() - 1 do
    local control, refs = plugin:nth_parameter(i, true)
    local ok = refs[2]
    if ok and plugin:parameter_is_input(control) and plugin:parameter_is_control(control) and n < #settings then
      n = n + 1
      local _, d = plugin:get_parameter_descriptor(control, ARDOUR.ParameterDescriptor())
      local lower, upper = d[2].lower, d[2].upper
      if not ARDOUR.LuaAPI.set_processor_param(proc, i, lower + settings[n] * (upper - lower)) then
        fail("cannot set parameter " .. plugin:parameter_label(control))
      end
    end
  end
  dump(proc)
  Session:save_state("", false, false, false, false, false)
elseif mode == "programs" then
  start_engine("Silence")
  if load_session(dir, name) == nil then fail("cannot load the session") end
  local proc = find_plugin()
  for _, program in ipairs({ "Helium", "Devilish" }) do
    load_program(proc, program)
    dump(proc)
  end
elseif mode == "dump" then
  start_engine("Silence")
  if load_session(dir, name) == nil then fail("cannot load the session") end
  dump(find_plugin())
else
  fail("unknown mode " .. tostring(mode))
end
close_session()
