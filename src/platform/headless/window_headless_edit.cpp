// The system "Edit" class of the in-process model: single-line editing with
// a selection and a caret, a settable font, select-all through EM_SETSEL,
// centred or left-aligned text when painted, and the notifications Windows'
// edit control sends its parent through WM_COMMAND (focus gained and lost,
// text changed).
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/drawing.h"
#include "platform/headless/drawing_headless.h"
#include "platform/headless/window_headless_state.h"

namespace platform {
namespace headless {
namespace detail {

namespace {

struct EditState {
    std::string text;
    std::size_t anchor = 0;  // where the selection started
    std::size_t caret = 0;   // where it ends
    FontHandle font = nullptr;
};

constexpr MessageResult kEditDialogCodes = 0x0001 | 0x0008 | 0x0080;  // arrows, has-setsel, chars
constexpr std::uint32_t kWindowColour = 0xFFFFFF;
constexpr std::uint32_t kHighlightColour = 0x0078D7;

void freeEdit(void* data) { delete static_cast<EditState*>(data); }

std::size_t selectionStart(const EditState& e) { return std::min(e.anchor, e.caret); }
std::size_t selectionEnd(const EditState& e) { return std::max(e.anchor, e.caret); }

void notifyParent(WindowHandle window, unsigned code) {
    const WindowHandle parent = parentWindow(window);
    if (parent == nullptr) return;
    std::uintptr_t id = 0;
    {
        Model& m = model();
        Lock lock(m.mutex);
        if (const WindowState* state = find(m, window)) id = reinterpret_cast<std::uintptr_t>(state->menu);
    }
    const WParam wParam = (id & 0xFFFFu) | (static_cast<WParam>(code) << 16);
    sendMessage(parent, wm::kCommand, wParam, reinterpret_cast<LParam>(window));
}

void replaceSelection(WindowHandle window, EditState& e, const std::string& with) {
    const std::size_t start = selectionStart(e);
    e.text.replace(start, selectionEnd(e) - start, with);
    e.anchor = e.caret = start + with.size();
    invalidateWindow(window);
    notifyParent(window, en::kChange);
}

void moveCaret(EditState& e, std::size_t to, bool extend) {
    e.caret = std::min(to, e.text.size());
    if (!extend) e.anchor = e.caret;
}

MessageResult keyDown(WindowHandle window, EditState& e, unsigned key) {
    bool shift = false;
    {
        Model& m = model();
        Lock lock(m.mutex);
        shift = m.keyDown[vk::kShift];
    }
    switch (key) {
        case vk::kLeft:
            if (!shift && e.anchor != e.caret) moveCaret(e, selectionStart(e), false);
            else moveCaret(e, e.caret > 0 ? e.caret - 1 : 0, shift);
            break;
        case vk::kRight:
            if (!shift && e.anchor != e.caret) moveCaret(e, selectionEnd(e), false);
            else moveCaret(e, e.caret + 1, shift);
            break;
        case vk::kHome: moveCaret(e, 0, shift); break;
        case vk::kEnd: moveCaret(e, e.text.size(), shift); break;
        case vk::kDelete:
            if (e.anchor == e.caret && e.caret < e.text.size()) e.anchor = e.caret + 1;
            if (e.anchor != e.caret) replaceSelection(window, e, std::string());
            return 0;
        default: return 0;
    }
    invalidateWindow(window);
    return 0;
}

int textWidth(DrawingContext dc, const std::string& text) {
    if (text.empty()) return 0;
    TextRect r{0, 0, 0, 0};
    drawText(dc, text.c_str(), &r, text_format::kCalcRect | text_format::kSingleLine | text_format::kNoPrefix);
    return r.right - r.left;
}

// Without ES_AUTOHSCROLL the field does not scroll: typing stops once the
// text would no longer fit.
bool fits(WindowHandle window, const EditState& e, const std::string& text) {
    int width = 0;
    std::uint32_t style = 0;
    {
        Model& m = model();
        Lock lock(m.mutex);
        const WindowState* state = find(m, window);
        if (state == nullptr) return false;
        width = state->width;
        style = state->style;
    }
    if ((style & style::kEditAutoHScroll) != 0) return true;
    const DrawingContext dc = windowContext(window);
    if (dc == nullptr) return false;
    const FontHandle previous = e.font != nullptr ? selectFont(dc, e.font) : nullptr;
    const int needed = textWidth(dc, text);
    if (previous != nullptr) selectFont(dc, previous);
    releaseWindowContext(window, dc);
    return needed <= width;
}

MessageResult character(WindowHandle window, EditState& e, unsigned char c) {
    if (c == '\b') {
        if (e.anchor == e.caret && e.caret > 0) e.anchor = e.caret - 1;
        if (e.anchor != e.caret) replaceSelection(window, e, std::string());
    } else if (c >= 0x20 && c != 0x7F) {
        // A single-line control takes no line breaks, tabs or control keys.
        std::string after = e.text;
        after.replace(selectionStart(e), selectionEnd(e) - selectionStart(e), 1, static_cast<char>(c));
        if (fits(window, e, after)) replaceSelection(window, e, std::string(1, static_cast<char>(c)));
    }
    return 0;
}

void fill(DrawingContext dc, int left, int top, int right, int bottom, std::uint32_t colour) {
    const ClipRegionObject area = drawableArea(*dc);
    left = std::max(left, area.left);
    top = std::max(top, area.top);
    right = std::min(right, area.right);
    bottom = std::min(bottom, area.bottom);
    for (int y = top; y < bottom; ++y) {
        std::fill(dc->bitmap->pixels + y * dc->bitmap->width + left, dc->bitmap->pixels + y * dc->bitmap->width + right,
                  colour);
    }
}

// White field, black text, the selection in the highlight colour.
void paint(WindowHandle window, const EditState& e) {
    PaintRecord record{};
    DrawingContext dc = beginPaint(window, &record);
    if (dc == nullptr) return;
    const WindowHandle parent = parentWindow(window);
    if (parent != nullptr) sendMessage(parent, wm::kCtlColorEdit, reinterpret_cast<WParam>(dc), reinterpret_cast<LParam>(window));
    int width = 0, height = 0;
    std::uint32_t style = 0;
    {
        Model& m = model();
        Lock lock(m.mutex);
        if (const WindowState* state = find(m, window)) {
            width = state->width;
            height = state->height;
            style = state->style;
        }
    }
    fill(dc, 0, 0, width, height, kWindowColour);
    const FontHandle previous = e.font != nullptr ? selectFont(dc, e.font) : nullptr;
    setTransparentBackground(dc);
    const int left = (style & style::kEditCenter) != 0 ? (width - textWidth(dc, e.text)) / 2 : 1;
    const unsigned format = text_format::kSingleLine | text_format::kVCenter | text_format::kNoPrefix |
                            text_format::kNoClip;
    setTextColour(dc, 0, 0, 0);
    TextRect whole{left, 0, width, height};
    drawText(dc, e.text.c_str(), &whole, format);
    if (selectionEnd(e) > selectionStart(e)) {
        const std::string before = e.text.substr(0, selectionStart(e));
        const std::string selected = e.text.substr(selectionStart(e), selectionEnd(e) - selectionStart(e));
        const int x = left + textWidth(dc, before);
        fill(dc, x, 0, x + textWidth(dc, selected), height, kHighlightColour);
        setTextColour(dc, 255, 255, 255);
        TextRect part{x, 0, width, height};
        drawText(dc, selected.c_str(), &part, format);
    } else if (focusWindow() == window) {
        // The caret, where typing goes, while the field has the keyboard.
        const int x = std::min(left + textWidth(dc, e.text.substr(0, e.caret)), width - 1);
        fill(dc, x, 2, x + 1, height - 2, 0x000000u);
    }
    if (previous != nullptr) selectFont(dc, previous);
    endPaint(window, &record);
}

}  // namespace

MessageResult SPRINZ_WINDOW_CALLBACK editProcedure(WindowHandle window, MessageId message, WParam wParam,
                                                   LParam lParam) {
    if (message == wm::kNcCreate) {
        auto* e = new EditState;
        const auto* cs = reinterpret_cast<const CreationRecord*>(lParam);
        if (cs != nullptr && cs->name != nullptr) e->text = cs->name;
        setClassData(window, e, &freeEdit);
        return 1;
    }
    auto* e = static_cast<EditState*>(classData(window));
    if (e == nullptr) return defaultWindowProcedure(window, message, wParam, lParam);
    switch (message) {
        case wm::kNcDestroy:
            setClassData(window, nullptr, nullptr);
            delete e;
            return 0;
        case wm::kSetText:
            e->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            e->anchor = e->caret = 0;
            invalidateWindow(window);
            notifyParent(window, en::kChange);
            return 1;
        case wm::kGetText: {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (wParam == 0 || buffer == nullptr) return 0;
            const std::size_t n = std::min<std::size_t>(e->text.size(), wParam - 1);
            std::memcpy(buffer, e->text.data(), n);
            buffer[n] = '\0';
            return static_cast<MessageResult>(n);
        }
        case wm::kGetTextLength: return static_cast<MessageResult>(e->text.size());
        case wm::kSetFont:
            e->font = reinterpret_cast<FontHandle>(wParam);
            if ((lParam & 0xFFFF) != 0) invalidateWindow(window);
            return 0;
        case wm::kGetFont: return reinterpret_cast<MessageResult>(e->font);
        case em::kSetSel: {
            const auto start = static_cast<std::int32_t>(wParam);
            const auto end = static_cast<std::int32_t>(lParam);
            const std::size_t size = e->text.size();
            if (start == -1) {
                e->anchor = e->caret;  // no selection
            } else {
                e->anchor = std::min<std::size_t>(start < 0 ? size : static_cast<std::size_t>(start), size);
                e->caret = std::min<std::size_t>(end < 0 ? size : static_cast<std::size_t>(end), size);
            }
            invalidateWindow(window);
            return 0;
        }
        case em::kGetSel: {
            const auto start = static_cast<std::uint32_t>(selectionStart(*e));
            const auto end = static_cast<std::uint32_t>(selectionEnd(*e));
            if (wParam != 0) *reinterpret_cast<std::uint32_t*>(wParam) = start;
            if (lParam != 0) *reinterpret_cast<std::uint32_t*>(lParam) = end;
            return static_cast<MessageResult>((std::min(start, 0xFFFFu)) | (std::min(end, 0xFFFFu) << 16));
        }
        case wm::kChar: return character(window, *e, static_cast<unsigned char>(wParam));
        case wm::kKeyDown: return keyDown(window, *e, static_cast<unsigned>(wParam));
        case wm::kSetFocus:
            invalidateWindow(window);
            notifyParent(window, en::kSetFocus);
            return 0;
        case wm::kKillFocus:
            invalidateWindow(window);
            notifyParent(window, en::kKillFocus);
            return 0;
        case wm::kLButtonDown:
            setFocus(window);
            return 0;
        case wm::kGetDlgCode: return kEditDialogCodes;
        case wm::kEraseBkgnd: return 1;  // the paint fills the whole field
        case wm::kPaint:
            paint(window, *e);
            return 0;
        default: return defaultWindowProcedure(window, message, wParam, lParam);
    }
}

}  // namespace detail
}  // namespace headless
}  // namespace platform
