#include "plugin/plugin_base.h"

#include <cstring>
#include <thread>

#include "plugin/text_util.h"

namespace sprinz {

namespace {
constexpr std::size_t kListStep = 32;
// A read that meets a write under way is made again this many times, then
// taken as it is (a value read meanwhile mixes two doubles' bytes, which
// every reader copes with, as with any value a host writes).
constexpr int kReadAttempts = 4;
// A pending value is stored by the audio thread too, which must never take
// a lock that a library might hide in a wider atomic.
static_assert(std::atomic<double>::is_always_lock_free, "pending values need lock-free doubles");
static_assert(std::atomic<vst::Int32>::is_always_lock_free, "the program index needs a lock-free integer");
}  // namespace

// Marks the bank odd for the time the holder of the write turn changes it.
class PluginBase::BankWrite {
public:
    explicit BankWrite(std::atomic<std::uint32_t>& sequence) : sequence_(sequence) {
        sequence_.fetch_add(1, std::memory_order_acq_rel);
    }
    ~BankWrite() { sequence_.fetch_add(1, std::memory_order_release); }
    BankWrite(const BankWrite&) = delete;
    BankWrite& operator=(const BankWrite&) = delete;

private:
    std::atomic<std::uint32_t>& sequence_;
};

PluginBase::PluginBase(vst::HostCallback host, vst::Int32 programs, vst::Int32 parameters)
    : AudioEffectX(host, programs, parameters), bank_(parameters_) {
    parameters_.reserve(kListStep);
    features_.reserve(kListStep);
    commands_.reserve(kListStep);
    parameters_.resize(parameters > 0 ? static_cast<std::size_t>(parameters) : 0);
    pending_.reset(new PendingValue[parameters_.size()]);
}

PluginBase::~PluginBase() = default;

void PluginBase::resume() {
    resetEngine();
    AudioEffectX::resume();
}

// The turn's flag, the pending marks and the sequence use sequentially
// consistent operations: a writer that marks a value pending and then fails
// to take the turn is then sure the holder, which gives the turn up before
// it looks at the marks again, sees its mark.
bool PluginBase::tryTakeTurn() { return !turnTaken_.exchange(true); }

void PluginBase::takeTurn() {
    while (!tryTakeTurn()) std::this_thread::yield();
}

void PluginBase::giveTurn(Publish publish) {
    for (;;) {
        const bool applied = applyPending();
        if (publish != Publish::None || applied) applyParameters(publish == Publish::Reset);
        publish = Publish::None;
        turnTaken_.store(false);
        if (!anyPending_.load() || !tryTakeTurn()) return;
    }
}

bool PluginBase::applyPending() {
    if (!anyPending_.exchange(false)) return false;
    const vst::Int32 program = pendingProgram_.exchange(-1);
    if (program >= 0) selectProgram(program);
    for (int i = 0; i < parameterCount(); ++i) {
        if (!pending_[i].set.exchange(false)) continue;
        storeValue(i, pending_[i].value.load());
        parameterChanged(i);
    }
    return true;
}

void PluginBase::storeValue(int index, double value) {
    BankWrite write(bankSequence_);
    parameters_[index]->store(currentCell(index), value);
}

void PluginBase::selectProgram(vst::Int32 program) {
    if (program < 0 || program >= bank_.programCount()) return;
    BankWrite write(bankSequence_);
    curProgram_.store(program);
}

void PluginBase::publishParameters() {
    takeTurn();
    giveTurn(Publish::Reset);
}

void PluginBase::writeParameter(int index, double value) {
    if (!isParameterIndex(index)) return;
    if (tryTakeTurn()) {
        storeValue(index, value);
        parameterChanged(index);
        giveTurn(Publish::Parameters);
        return;
    }
    pending_[index].value.store(value);
    pending_[index].set.store(true);
    anyPending_.store(true);
    // The holder may have given the turn up before it saw the mark.
    if (tryTakeTurn()) giveTurn(Publish::Parameters);
}

void PluginBase::writeParameterText(int index, const char* text) {
    if (!isParameterIndex(index) || text == nullptr) return;
    const Parameter& p = *parameters_[index];
    if (tryTakeTurn()) {
        {
            BankWrite write(bankSequence_);
            p.parse(currentCell(index), text);
        }
        parameterChanged(index);
        giveTurn(Publish::Parameters);
        return;
    }
    // Read into a cell of its own, then left pending as a value.
    alignas(8) unsigned char cell[16] = {};
    if (p.storageSize() > static_cast<int>(sizeof cell)) return;
    p.parse(cell, text);
    writeParameter(index, p.load(cell));
}

void PluginBase::reportAutomation(int index) {
    if (host_ == nullptr || !isParameterIndex(index)) return;
    callHost(vst::audioMasterAutomate, index, 0, nullptr, getParameter(index));
}

void PluginBase::setParameter(vst::Int32 index, float value) { writeParameter(index, value); }

float PluginBase::getParameter(vst::Int32 index) { return static_cast<float>(storedValue(index)); }

template <typename Read>
double PluginBase::stableRead(Read read) const {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const std::uint32_t before = bankSequence_.load(std::memory_order_acquire);
        if ((before & 1u) != 0) continue;
        const double value = read();
        // The cell's bytes are acquire loads, so this load stays after them.
        if (bankSequence_.load(std::memory_order_acquire) == before) return value;
    }
    return read();
}

double PluginBase::storedValue(int index) const {
    if (!isParameterIndex(index)) return 0.0;
    return stableRead([&] { return parameters_[index]->load(currentCell(index)); });
}

double PluginBase::steppedValue(int index) const {
    if (!isParameterIndex(index)) return 0.0;
    return stableRead([&] { return parameters_[index]->loadStepped(currentCell(index)); });
}

double PluginBase::realValue(int index) const {
    if (!isParameterIndex(index)) return 0.0;
    return stableRead([&] { return parameters_[index]->loadReal(currentCell(index)); });
}

// The value is read once into a cell of the caller's stack and the text
// made from that cell: the same text the parameter makes from the bank's
// cell, with nothing shared that another thread could be rewriting.
bool PluginBase::displayText(int index, char* text, std::size_t size) const {
    if (text == nullptr || size == 0) return false;
    text[0] = '\0';
    if (!isParameterIndex(index)) return true;
    const Parameter& p = *parameters_[index];
    const double stored = storedValue(index);
    unsigned char cell[sizeof stored];
    std::memcpy(cell, &stored, sizeof cell);
    p.format(text, size < ProgramBank::kTextLimit ? size : ProgramBank::kTextLimit, cell);
    return true;
}

void PluginBase::labelledText(int index, char* text, std::size_t size) const {
    if (text == nullptr || size == 0) return;
    text[0] = '\0';
    if (!isParameterIndex(index)) return;
    const Parameter& p = *parameters_[index];
    const double stored = storedValue(index);
    unsigned char cell[sizeof stored];
    std::memcpy(cell, &stored, sizeof cell);
    p.formatWithLabel(text, size < ProgramBank::kTextLimit ? size : ProgramBank::kTextLimit, cell);
}

std::string PluginBase::displayText(int index) const {
    char text[ProgramBank::kDisplaySize];
    displayText(index, text, sizeof text);
    return text;
}

std::string PluginBase::labelledText(int index) const {
    char text[ProgramBank::kLabelledSize];
    labelledText(index, text, sizeof text);
    return text;
}

int PluginBase::findParameter(const char* name) const {
    for (int i = 0; i < static_cast<int>(parameters_.size()); ++i)
        if (parameters_[i] && equalsIgnoringCase(parameters_[i]->name(), name)) return i;
    return -1;
}

void PluginBase::setProgram(vst::Int32 program) {
    if (tryTakeTurn()) {
        selectProgram(program);
        giveTurn(Publish::Parameters);
        return;
    }
    // Out of range still counts: the holder publishes, as for any program.
    pendingProgram_.store(program >= 0 ? program : bank_.programCount());
    anyPending_.store(true);
    if (tryTakeTurn()) giveTurn(Publish::Parameters);
}

void PluginBase::setProgramName(char* name) {
    if (name == nullptr) return;
    takeTurn();
    {
        BankWrite write(bankSequence_);
        bank_.setName(curProgram_.load(), name);
    }
    giveTurn(Publish::None);
}

void PluginBase::getProgramName(char* name) { bank_.copyName(curProgram_.load(), name); }

bool PluginBase::getProgramNameIndexed(vst::Int32 /*category*/, vst::Int32 index, char* text) {
    if (text == nullptr || index < 0 || index >= bank_.programCount()) return false;
    bank_.copyName(index, text);
    return true;
}

void PluginBase::getParameterName(vst::Int32 index, char* text) {
    copyText(text, isParameterIndex(index) ? parameters_[index]->name() : "", vst::kMaxParamStrLen + 1);
}

void PluginBase::getParameterLabel(vst::Int32 index, char* text) {
    copyText(text, isParameterIndex(index) ? parameters_[index]->label() : "", vst::kMaxParamStrLen + 1);
}

void PluginBase::getParameterDisplay(vst::Int32 index, char* text) {
    if (text == nullptr) return;
    char full[ProgramBank::kDisplaySize];
    displayText(index, full, sizeof full);
    // Hosts give 33 bytes; a longer text is shown cut, with an ellipsis.
    constexpr std::size_t kLimit = vst::kMaxEffectNameLen;  // 32 characters
    if (std::strlen(full) >= kLimit) {
        std::memcpy(text, full, kLimit - 3);
        std::memcpy(text + kLimit - 3, "...", 4);
    } else {
        copyText(text, full, kLimit + 1);
    }
}

bool PluginBase::string2parameter(vst::Int32 index, char* text) {
    if (!isParameterIndex(index)) return false;
    const bool accepts = parameters_[index]->acceptsText();
    if (accepts && text != nullptr) writeParameterText(index, text);
    return accepts;
}

// Taken with the write turn, so no write lands halfway through the copy.
void PluginBase::copyChunk(bool isPreset, unsigned char* out) {
    if (out == nullptr) return;
    takeTurn();
    bank_.copyOut(isPreset ? curProgram_.load() : ProgramBank::kAllPrograms, out);
    giveTurn(Publish::None);
}

// The chunk is a copy, good until the next getChunk: the bank itself keeps
// changing under automation while the host reads the chunk.
vst::Int32 PluginBase::getChunk(void** data, bool isPreset) {
    if (data == nullptr) return 0;
    copyChunk(isPreset, bank_.chunkBuffer());
    *data = bank_.chunkBuffer();
    return isPreset ? bank_.stride() : bank_.totalSize();
}

vst::Int32 PluginBase::setChunk(void* data, vst::Int32 byteSize, bool isPreset) {
    const vst::Int32 size = isPreset ? bank_.stride() : bank_.totalSize();
    // A chunk shorter than a record or the bank is not ours; take nothing
    // rather than read past what the host handed over.
    if (data == nullptr || byteSize < size) return 0;
    takeTurn();
    {
        BankWrite write(bankSequence_);
        bank_.copyIn(isPreset ? curProgram_.load() : ProgramBank::kAllPrograms,
                     static_cast<const unsigned char*>(data));
    }
    giveTurn(Publish::Parameters);
    return size;
}

bool PluginBase::getEffectName(char* name) {
    const char* text = effectName();
    if (text == nullptr || name == nullptr) return false;
    copyText(name, text, vst::kMaxEffectNameLen + 1);
    return true;
}

bool PluginBase::getVendorString(char* text) {
    const char* vendor = vendorName();
    if (vendor == nullptr || text == nullptr) return false;
    copyText(text, vendor, vst::kMaxVendorStrLen + 1);
    return true;
}

bool PluginBase::getProductString(char* text) {
    const char* product = productName();
    if (product == nullptr || text == nullptr) return false;
    copyText(text, product, vst::kMaxProductStrLen + 1);
    return true;
}

void PluginBase::addFeature(const char* name, const char* type, void* data) {
    if (features_.size() == features_.capacity()) features_.reserve(features_.size() + kListStep);
    features_.push_back(Feature{name != nullptr ? name : "", type != nullptr ? type : "", data});
}

void PluginBase::addCommand(const char* name) {
    if (commands_.size() == commands_.capacity()) commands_.reserve(commands_.size() + kListStep);
    commands_.emplace_back(name != nullptr ? name : "");
}

}  // namespace sprinz
