-- Run by ardour7-lua: loads the session of make_session.lua and prints
-- Sprinz's values, its presets and the last one loaded, one per line.
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = load_session(os.getenv("SESSION_DIR"), "vst3")
assert(s, "cannot load the session")
local fx = s:route_by_name("tone"):nth_plugin(1)
assert(not fx:isnil(), "no second plug-in on the track")
local plugin = fx:to_insert():plugin(0)
print("plugin " .. fx:name())
for i = 0, plugin:parameter_count() - 1 do
  print(string.format("value %s %g", plugin:parameter_label(i), ARDOUR.LuaAPI.get_processor_param(fx, i, true)))
end
for _, name in ipairs({"Devilish", "Helium", "Defaults"}) do
  local preset = plugin:preset_by_label(name)
  if preset and preset.valid then print("preset " .. name) end
end
print("last-preset " .. plugin:last_preset().label)
close_session()
