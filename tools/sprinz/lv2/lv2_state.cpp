#include "lv2_state.h"

#include <cstring>

namespace sprinz::tool::lv2 {

namespace {

const char kMagic[8] = {'L', 'V', '2', 'S', 'T', 'A', 'T', 'E'};
constexpr std::uint32_t kVersion = 1;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

void putText(std::vector<std::uint8_t>& out, const std::string& text) { putBytes(out, text.data(), text.size()); }

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool get32(std::uint32_t& v) {
        if (bytes_.size() - at_ < 4) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes_[at_ + k]) << (8 * k);
        at_ += 4;
        return true;
    }
    bool getBytes(std::vector<std::uint8_t>& out) {
        std::uint32_t size = 0;
        if (!get32(size) || bytes_.size() - at_ < size) return false;
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    bool getText(std::string& out) {
        std::vector<std::uint8_t> b;
        if (!getBytes(b)) return false;
        out.assign(b.begin(), b.end());
        return true;
    }
    bool magic() {
        if (bytes_.size() < sizeof kMagic || std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0) return false;
        at_ = sizeof kMagic;
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    // A count can be no more than the bytes left, each entry taking four.
    bool count(std::uint32_t& n) { return get32(n) && n <= (bytes_.size() - at_) / 4; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeState(const SavedState& state) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put32(out, kVersion);
    putText(out, state.plugin);
    put32(out, static_cast<std::uint32_t>(state.ports.size()));
    for (const auto& port : state.ports) {
        putText(out, port.first);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &port.second, sizeof bits);
        put32(out, bits);
    }
    put32(out, static_cast<std::uint32_t>(state.properties.size()));
    for (const StateProperty& p : state.properties) {
        putText(out, p.key);
        putText(out, p.type);
        put32(out, p.flags);
        putBytes(out, p.value.data(), p.value.size());
    }
    return out;
}

bool decodeState(const std::vector<std::uint8_t>& bytes, SavedState& state, std::string& why) {
    Reader r(bytes);
    SavedState s;
    std::uint32_t version = 0, ports = 0, properties = 0;
    if (!r.magic()) {
        why = "not a saved LV2 state";
        return false;
    }
    if (!r.get32(version) || version != kVersion) {
        why = "a saved LV2 state of an unknown version";
        return false;
    }
    bool ok = r.getText(s.plugin) && r.count(ports);
    for (std::uint32_t i = 0; ok && i < ports; ++i) {
        std::string symbol;
        std::uint32_t bits = 0;
        ok = r.getText(symbol) && r.get32(bits);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        s.ports.emplace_back(symbol, value);
    }
    ok = ok && r.count(properties);
    for (std::uint32_t i = 0; ok && i < properties; ++i) {
        StateProperty p;
        ok = r.getText(p.key) && r.getText(p.type) && r.get32(p.flags) && r.getBytes(p.value);
        s.properties.push_back(std::move(p));
    }
    if (!ok || !r.atEnd()) {
        why = "the saved LV2 state is truncated or damaged";
        return false;
    }
    state = std::move(s);
    return true;
}

}  // namespace sprinz::tool::lv2
