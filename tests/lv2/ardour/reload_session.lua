-- Loads the session again, prints Sprinz's parameter values as
-- "param INDEX VALUE", renders six seconds of the master bus to
-- FOLDER/export/render.wav, and saves the session once more.
--   ardour7-lua reload_session.lua FOLDER
local folder = arg[1]
-- Ardour's own dummy backend: no audio server to depend on.
ARDOUR.config():set_hide_dummy_backend(false)
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(not backend:isnil(), "no dummy backend")
backend:set_device_name("Silence")
backend:set_sample_rate(44100)
backend:set_buffer_size(512)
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
