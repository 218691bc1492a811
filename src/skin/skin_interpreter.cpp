#include "skin/skin_interpreter.h"

#include "skin/script_scanner.h"
#include "skin/skin_text.h"

namespace sprinz {

namespace {

bool runSet(Skin& skin, const ScriptScanner& s) {
    const int count = s.tokenCount();
    if (count < 3) return false;
    const char* key = s.token(1);
    if (count == 3) {
        const int n = readNumber(s.token(2));
        if (sameWord(key, "Width")) {
            skin.setWidth(n);
            return true;
        }
        if (sameWord(key, "Height")) {
            skin.setHeight(n);
            return true;
        }
        if (sameWord(key, "PageCount")) return skin.setPageCount(n);
        if (sameWord(key, "StartPage")) {
            if (n < 1 || n > skin.pageCount()) return false;
            skin.setStartPage(n);
            return true;
        }
        if (sameWord(key, "BackgroundImage")) {
            SkinResource* r = skin.findResource(s.token(2));
            if (r == nullptr || !r->isA(kImageResourceType)) return false;
            skin.setBackground(r);
            return true;
        }
        return false;
    }
    if (count == 4 && sameWord(key, "PageFrame")) {
        const int page = readNumber(s.token(2));
        if (page < 1 || page > skin.pageCount()) return false;
        const int frame = readNumber(s.token(3));
        // Frames are 1-based in the script; the value itself is checked when drawn.
        skin.setPageFrameEntry(page, frame == INT32_MIN ? INT32_MIN : frame - 1);
        return true;
    }
    return false;
}

bool runAddResource(Skin& skin, SkinFactory& factory, const ScriptScanner& s) {
    if (s.tokenCount() < 3) return false;
    SkinArguments args{s.tokenCount() - 3, s.tokens() + 3};
    std::unique_ptr<SkinResource> resource = factory.createResource(skin, s.token(2), args);
    if (!resource) return false;
    resource->setName(s.token(1));
    skin.addResource(std::move(resource));
    return true;
}

bool runAddControl(Skin& skin, SkinFactory& factory, const ScriptScanner& s) {
    if (s.tokenCount() < 7) return false;
    SkinArguments args{s.tokenCount() - 7, s.tokens() + 7};
    std::unique_ptr<Control> control = factory.createControl(skin, s.token(6), args);
    if (!control) return false;
    control->place(readNumber(s.token(1)), readNumber(s.token(2)), readNumber(s.token(3)),
                   readNumber(s.token(4)), readNumber(s.token(5)));
    skin.addControl(std::move(control));
    return true;
}

}  // namespace

std::unique_ptr<Skin> interpretSkin(ByteSource* source, SkinFactory& factory, SkinReport* report) {
    auto skin = std::make_unique<Skin>(factory.owner());
    ScriptScanner scanner(source);
    bool goOn = scanner.hadInput();
    int stoppedAt = 0;
    char lineText[ScriptScanner::kLineSize] = {};
    while (goOn && scanner.readLine()) {
        // Tokenizing cuts the line apart; a report keeps it whole.
        if (report != nullptr) copyBounded(lineText, scanner.line(), sizeof lineText);
        if (scanner.tokenize() == 0) continue;
        const char* command = scanner.token(0);
        if (sameWord(command, "Set"))
            goOn = runSet(*skin, scanner);
        else if (sameWord(command, "AddResource"))
            goOn = runAddResource(*skin, factory, scanner);
        else if (sameWord(command, "AddControl"))
            goOn = runAddControl(*skin, factory, scanner);
        else
            goOn = false;
        if (!goOn) stoppedAt = scanner.lineNumber();
    }
    if (report != nullptr) {
        report->linesRead = scanner.lineNumber();
        report->stoppedAtLine = stoppedAt;
        copyBounded(report->stoppedText, stoppedAt != 0 ? lineText : "", sizeof report->stoppedText);
    }
    // An empty input, or a stop before anything that makes a skin, leaves
    // nothing worth keeping.
    if (!goOn && skin->isEmpty()) return nullptr;
    return skin;
}

std::unique_ptr<Skin> loadSkin(SkinFactory& factory, SkinReport* report) {
    ResourceByteSource source;
    source.open(kSkinResourceType, kSkinResourceName);
    return interpretSkin(&source, factory, report);
}

}  // namespace sprinz
