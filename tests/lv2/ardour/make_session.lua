-- A session with one stereo track: a 440 Hz sine (Ardour's SinGen), then
-- Sprinz with Size 42 ms, Pitch -6 and Mix 100 %. Saved and closed.
--   ardour7-lua make_session.lua FOLDER
local folder = arg[1]
-- Ardour's own dummy backend: no audio server to depend on.
ARDOUR.config():set_hide_dummy_backend(false)
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(not backend:isnil(), "no dummy backend")
backend:set_device_name("Silence")
backend:set_sample_rate(44100)
backend:set_buffer_size(512)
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
