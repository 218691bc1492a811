-- Ardour 7, headless, with the LV2 build, on Ardour's own dummy backend (no
-- audio server to depend on).
--   ardour7-lua lv2_session.lua make FOLDER
--     a session with one stereo track: a 440 Hz sine (Ardour's SinGen),
--     then Sprinz with Size 42 ms, Pitch -6 and Mix 100 %; saved and closed;
--     prints "made"
--   ardour7-lua lv2_session.lua reload FOLDER
--     loads that session again, prints Sprinz's parameter values as
--     "param INDEX VALUE", renders six seconds of the master bus to
--     FOLDER/export/render.wav and saves the session once more; prints
--     "reloaded"
local mode, folder = arg[1], arg[2]
ARDOUR.config():set_hide_dummy_backend(false)
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(not backend:isnil(), "no dummy backend")
backend:set_device_name("Silence")
backend:set_sample_rate(44100)
backend:set_buffer_size(512)

if mode == "make" then
  assert(create_session(folder, "lv2", 44100), "cannot create the session")
  local track = Session:new_audio_track(2, 2, nil, 1, "Tone", ARDOUR.PresentationInfo.max_order,
    ARDOUR.TrackMode.Normal, true):front()
  local sine = ARDOUR.LuaAPI.new_luaproc(Session, "SinGen")
  assert(not sine:isnil(), "no SinGen")
  track:add_processor_by_index(sine, 0, nil, true)
  ARDOUR.LuaAPI.set_processor_param(sine, 0, 440)
  local fx = ARDOUR.LuaAPI.new_plugin(Session, "urn:orva:sprinz", ARDOUR.PluginType.LV2, "")
  assert(not fx:isnil(), "no LV2 plug-in urn:orva:sprinz")
  track:add_processor_by_index(fx, 1, nil, true)
  ARDOUR.LuaAPI.set_processor_param(fx, 1, 42)
  ARDOUR.LuaAPI.set_processor_param(fx, 3, -6)
  ARDOUR.LuaAPI.set_processor_param(fx, 8, 100)
  Session:save_state("", false, false, false, false, false)
  close_session()
  print("made")
elseif mode == "reload" then
  assert(load_session(folder, "lv2"), "cannot load the session")
  for route in Session:get_routes():iter() do
    local fx = route:nth_plugin(1)
    if not fx:isnil() and fx:display_name() == "Sprinz" then
      for k = 0, 8 do print("param", k, (ARDOUR.LuaAPI.get_processor_param(fx, k))) end
    end
  end
  local export = Session:simple_export()
  export:set_name("render")
  export:set_folder(folder .. "/export")
  export:set_range(0, 6 * 44100)
  assert(export:set_preset("75969a1c-3133-4694-864b-a1fa50e43348"), "no WAV export preset")  -- "WAV @ session-rate"
  assert(export:run_export(), "the export failed")
  Session:save_state("", false, false, false, false, false)
  close_session()
  print("reloaded")
else
  error("unknown mode " .. tostring(mode))
end
