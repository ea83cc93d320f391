#include <valdemo/framework/inputline.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <valdemo/framework/group.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

namespace {

constexpr int kMaxLen = kEditBufferSize - 1;
constexpr uchar kLeftArrow = 0x11;
constexpr uchar kRightArrow = 0x10;

TStreamableClass registerInputLine("TInputLine", &TInputLine::build, streamableDelta<TInputLine>());

// Broadcasts to the whole view tree v is in, from the group at its top (the application).
void tellTree(TView* v, ushort command, void* info) {
    if (TGroup* top = v->treeTop()) message(top, evBroadcast, command, info);
}

// Takes the text and the cursor of an edit the validator accepted.
void adopt(const TEditState& edit, char* data, int maxLen, int& curPos) {
    const int n = std::min(edit.length(), maxLen);
    std::memcpy(data, edit.text, static_cast<std::size_t>(n));
    data[n] = '\0';
    curPos = edit.cursor;
}

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValid) : TView(bounds) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    allocate(aMaxLen);
    validator = aValid;
}

TInputLine::TInputLine(StreamableInit s) : TView(s) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    allocate(1);
}

TInputLine::~TInputLine() {
    TObject::destroy(validator);
    validator = nullptr;
    release();
}

void TInputLine::allocate(int aMaxLen) {
    maxLen = std::clamp(aMaxLen - 1, 0, kMaxLen);
    data = new (std::nothrow) char[static_cast<std::size_t>(maxLen) + 1];
    oldData = new (std::nothrow) char[static_cast<std::size_t>(maxLen) + 1];
    if (data == nullptr || oldData == nullptr) {
        delete[] data;
        delete[] oldData;
        maxLen = 0;
        data = &fallback[0];
        oldData = &fallback[1];
    }
    std::memset(data, 0, static_cast<std::size_t>(maxLen) + 1);
    std::memset(oldData, 0, static_cast<std::size_t>(maxLen) + 1);
    curPos = firstPos = selStart = selEnd = anchor = 0;
}

void TInputLine::release() {
    if (data != &fallback[0]) delete[] data;
    if (oldData != &fallback[1]) delete[] oldData;
    data = &fallback[0];
    oldData = &fallback[1];
    fallback[0] = fallback[1] = 0;
    maxLen = 0;
}

int TInputLine::textLength() const {
    return static_cast<int>(strnlen(data, static_cast<std::size_t>(maxLen) + 1));
}

TPalette TInputLine::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::inputLine, ColorRole::inputLineFocused,
                                          ColorRole::inputLineSelected, ColorRole::inputLineArrows};
    return TPalette{roles, 4};
}

void TInputLine::draw() {
    const int len = textLength();
    firstPos = std::clamp(firstPos, 0, len);
    const uchar color = static_cast<uchar>(getColor((state & sfFocused) != 0 ? 2 : 1));
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    const int avail = size.x - 2;
    if (avail > 0) b.moveStr(1, data + firstPos, color, avail);
    const uchar arrows = static_cast<uchar>(getColor(4));
    if (firstPos > 0) b.moveChar(0, kLeftArrow, arrows, 1);
    if (len - firstPos + 2 > size.x && size.x > 0) b.moveChar(size.x - 1, kRightArrow, arrows, 1);
    if ((state & sfSelected) != 0 && avail > 0) {
        const int l = std::max(std::min(selStart, selEnd) - firstPos, 0);
        const int r = std::min(std::max(selStart, selEnd) - firstPos, avail);
        if (l < r) b.moveChar(l + 1, 0, static_cast<uchar>(getColor(3)), r - l);
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(curPos - firstPos + 1, 0);
}

void TInputLine::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected) != 0))
        selectAll(enable);
    // A hint about this line means nothing once typing goes elsewhere.
    if (aState == sfFocused && !enable) tellTree(this, cmKeyRefused, nullptr);
}

std::string TInputLine::expectedPhrase(int maxWidth) const {
    return expectedAt(validator, editState(), maxWidth).phrase;
}

void TInputLine::announceRefusal() {
    tellTree(this, cmKeyRefused, this);
}

void TInputLine::selectAll(Boolean enable) {
    selStart = 0;
    curPos = selEnd = enable ? textLength() : 0;
    anchor = 0;
    firstPos = std::max(0, curPos - size.x + 2);
    setCursor(curPos - firstPos + 1, 0);
}

void TInputLine::adjustFirstPos() {
    const int len = textLength();
    curPos = std::clamp(curPos, 0, len);
    if (firstPos > curPos) firstPos = curPos;
    const int i = curPos - size.x + 2;
    if (firstPos < i) firstPos = i;
    firstPos = std::clamp(firstPos, 0, len);
    setCursor(curPos - firstPos + 1, 0);
}

void TInputLine::saveState() {
    std::memcpy(oldData, data, static_cast<std::size_t>(maxLen) + 1);
    oldCurPos = curPos;
    oldFirstPos = firstPos;
    oldSelStart = selStart;
    oldSelEnd = selEnd;
}

void TInputLine::restoreState() {
    std::memcpy(data, oldData, static_cast<std::size_t>(maxLen) + 1);
    data[maxLen] = '\0';
    curPos = oldCurPos;
    firstPos = oldFirstPos;
    selStart = oldSelStart;
    selEnd = oldSelEnd;
}

void TInputLine::deleteSelect() {
    const int len = textLength();
    const int s = std::clamp(std::min(selStart, selEnd), 0, len);
    const int e = std::clamp(std::max(selStart, selEnd), 0, len);
    if (s < e) {
        std::memmove(data + s, data + e, static_cast<std::size_t>(len - e) + 1);
        curPos = s;
    }
    selStart = selEnd = curPos;
}

TEditState TInputLine::editState() const {
    return TEditState(std::string_view(data, static_cast<std::size_t>(textLength())), maxLen,
                      curPos, selStart, selEnd, (state & sfCursorIns) != 0);
}

Boolean TInputLine::checkValid(Boolean noAutoFill) {
    if (validator == nullptr) return True;
    TEditState edit = editState();
    if (!editCheck(validator, edit, noAutoFill != False)) {
        restoreState();
        return False;
    }
    adopt(edit, data, maxLen, curPos);
    return True;
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if ((state & sfSelected) == 0) return;
    if (event.what == evMouseDown) {
        mouseStep(event);
        clearEvent(event);
    } else if (event.what == evKeyDown && keyStep(event.keyDown)) {
        clearEvent(event);
    }
}

void TInputLine::mouseStep(const TEvent& press) {
    // Mouse events never reach the validator: they only move the cursor or select.
    if ((press.mouse.eventFlags & meDoubleClick) != 0) {
        selectAll(True);
    } else {
        curPos = std::clamp(makeLocal(press.mouse.where).x - 1 + firstPos, 0, textLength());
        selStart = selEnd = anchor = curPos;
        adjustFirstPos();
        drawView();
        dragSelection(press);
    }
    drawView();
}

void TInputLine::dragSelection(const TEvent& press) {
    // Dragging selects from the press to the pointer. On an arrow column or beyond either end
    // each move scrolls one character further that way.
    TEvent e = press;
    while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        const int x = makeLocal(e.mouse.where).x;
        if (x < 1)
            curPos = firstPos - 1;
        else if (x >= size.x - 1)
            curPos = firstPos + size.x - 1;
        else
            curPos = x - 1 + firstPos;
        curPos = std::clamp(curPos, 0, textLength());
        selStart = std::min(anchor, curPos);
        selEnd = std::max(anchor, curPos);
        adjustFirstPos();
        drawView();
    }
}

bool TInputLine::keyStep(const KeyDownEvent& key) {
    if (validator != nullptr) saveState();
    bool extend = false;
    if (!moveKey(key, extend) && !editKey(key)) return false;
    if (!extend) {
        selStart = selEnd = 0;
        anchor = curPos;
    }
    adjustFirstPos();
    drawView();
    return true;
}

bool TInputLine::moveKey(const KeyDownEvent& key, bool& extend) {
    int pos = 0;
    switch (key.keyCode) {
        case kbLeft:
            pos = curPos - 1;
            break;
        case kbRight:
            pos = curPos + 1;
            break;
        case kbHome:
            pos = 0;
            break;
        case kbEnd:
            pos = textLength();
            break;
        default:
            return false;
    }
    pos = std::clamp(pos, 0, textLength());
    if ((key.controlKeyState & kbShift) != 0) {
        // Shift extends the selection from where it was anchored.
        if (selStart == selEnd) anchor = curPos;
        curPos = pos;
        selStart = std::min(anchor, curPos);
        selEnd = std::max(anchor, curPos);
        extend = true;
    } else {
        curPos = pos;
    }
    return true;
}

bool TInputLine::editKey(const KeyDownEvent& key) {
    const uchar ch = key.charScan.charCode;
    if (key.keyCode == kbIns) {
        setState(sfCursorIns, (state & sfCursorIns) == 0);
    } else if (key.keyCode == kbDel) {
        if (selStart == selEnd && curPos < textLength()) {
            selStart = curPos;
            selEnd = curPos + 1;
        }
        deleteSelect();
        checkValid(True);
    } else if (ch == charOf(kbBack)) {
        if (curPos > 0) {
            const int len = textLength();
            std::memmove(data + curPos - 1, data + curPos,
                         static_cast<std::size_t>(len - curPos) + 1);
            --curPos;
            if (firstPos > 0) --firstPos;
            checkValid(True);
        }
    } else if (ch == charOf(kbCtrlY)) {  // empties the line without asking the validator
        data[0] = '\0';
        curPos = firstPos = 0;
    } else if (ch >= 0x20) {
        TEditState edit = editState();
        const TypedResult typed = typeCharacter(validator, edit, ch);
        if (typed == TypedResult::refused) {
            restoreState();
        } else {
            adopt(edit, data, maxLen, curPos);
        }
        // A character a full line drops is refused as well, as far as the user can see.
        if (typed != TypedResult::inserted) announceRefusal();
    } else {
        return false;  // other control keys are not the line's: they go on to the dialog
    }
    return true;
}

ushort TInputLine::dataSize() {
    if (validator != nullptr) {
        const ushort n = validator->transfer(data, nullptr, vtDataSize);
        if (n != 0) return n;
    }
    return static_cast<ushort>(maxLen + 1);
}

void TInputLine::getData(void* rec) {
    if (rec == nullptr) return;
    if (validator != nullptr && validator->transfer(data, rec, vtGetData) != 0) return;
    const std::size_t n = dataSize();
    const std::size_t have = static_cast<std::size_t>(maxLen) + 1;
    std::memcpy(rec, data, std::min(n, have));
    if (n > have) std::memset(static_cast<char*>(rec) + have, 0, n - have);
}

void TInputLine::setData(void* rec) {
    if (rec != nullptr) {
        // A validator writes its text into an edit buffer, not into `data`: it cannot
        // know this line's capacity (a 32-bit number needs 12 bytes, more than a line of length
        // 11 holds). The text is then cut to maxLen.
        char buf[kEditBufferSize] = {};
        if (validator != nullptr && validator->transfer(buf, rec, vtSetData) != 0) {
            buf[sizeof buf - 1] = '\0';
            const std::size_t n = std::min(std::strlen(buf), static_cast<std::size_t>(maxLen));
            std::memcpy(data, buf, n);
            data[n] = '\0';
        } else {
            const int n = std::clamp(static_cast<int>(dataSize()) - 1, 0, maxLen);
            std::memcpy(data, rec, static_cast<std::size_t>(n));
            data[n] = '\0';
        }
    }
    data[maxLen] = '\0';
    selectAll(True);
}

Boolean TInputLine::valid(ushort command) {
    if (validator == nullptr) return True;
    if (command == cmValid) return validator->status == vsOk;
    if (command == cmCancel) return True;
    if (!validator->validate(data)) {
        select();
        return False;
    }
    return True;
}

void TInputLine::setValidator(TValidator* v) {
    if (v == validator) return;
    TObject::destroy(validator);
    validator = v;
}

void TInputLine::write(opstream& os) {
    writeView(os);
    os.writeWord(static_cast<ushort>(maxLen));
    os.writeWord(static_cast<ushort>(curPos));
    os.writeWord(static_cast<ushort>(firstPos));
    os.writeWord(static_cast<ushort>(selStart));
    os.writeWord(static_cast<ushort>(selEnd));
    os.writeString(data);
    os.writeObject(validator);
}

void* TInputLine::read(ipstream& is) {
    readView(is);
    const int ml = std::min<int>(is.readWord(), kMaxLen);
    release();
    allocate(ml + 1);
    const int cp = is.readWord();
    const int fp = is.readWord();
    const int ss = is.readWord();
    const int se = is.readWord();
    char buf[kEditBufferSize];
    if (is.readString(buf, sizeof buf) != nullptr) {
        buf[maxLen] = '\0';
        std::memcpy(data, buf, std::strlen(buf) + 1);
    }
    const int len = textLength();
    curPos = std::clamp(cp, 0, len);
    firstPos = std::clamp(fp, 0, len);
    selStart = std::clamp(ss, 0, len);
    selEnd = std::clamp(se, selStart, len);
    TObject::destroy(validator);
    validator = is.readOwned<TValidator>();
    return this;
}

TStreamable* TInputLine::build() {
    return new (std::nothrow) TInputLine(streamableInit);
}

}  // namespace valdemo
