#include <valdemo/validation/lookup_validator.h>

#include <cstring>
#include <new>

namespace valdemo {

// ---- TLookupValidator ----

Boolean TLookupValidator::isValid(const char* s) {
    return lookup(s);
}

Boolean TLookupValidator::lookup(const char*) {
    return True;
}

TStreamable* TLookupValidator::build() {
    return new (std::nothrow) TLookupValidator(streamableInit);
}

// ---- TStringLookupValidator ----

TStringLookupValidator::TStringLookupValidator(TStringCollection* aStrings)
    : stringList(aStrings) {}

TStringLookupValidator::TStringLookupValidator(StreamableInit s)
    : TLookupValidator(s), stringList(nullptr) {}

TStringLookupValidator::~TStringLookupValidator() {
    setStringList(nullptr);
}

void TStringLookupValidator::setStringList(TStringCollection* aStrings) {
    if (aStrings == stringList) return;
    TObject::destroy(stringList);
    stringList = aStrings;
}

std::string TStringLookupValidator::errorMessage() const {
    return "Input is not in list of valid strings";
}

namespace {

bool sameString(void* item, void* arg) {
    return item != nullptr &&
           std::strcmp(static_cast<const char*>(item), static_cast<const char*>(arg)) == 0;
}

}  // namespace

Boolean TStringLookupValidator::lookup(const char* s) {
    if (stringList == nullptr || s == nullptr) return False;
    return stringList->firstThat(sameString, const_cast<char*>(s)) != nullptr;
}

void TStringLookupValidator::write(opstream& os) {
    TLookupValidator::write(os);
    os.writeObject(stringList);
}

void* TStringLookupValidator::read(ipstream& is) {
    TLookupValidator::read(is);
    setStringList(is.readOwned<TStringCollection>());
    return this;
}

TStreamable* TStringLookupValidator::build() {
    return new (std::nothrow) TStringLookupValidator(streamableInit);
}

}  // namespace valdemo
