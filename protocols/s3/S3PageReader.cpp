// Reading a ListObjectsV2 page with expat; see S3PageReader.h.
#include "S3PageReader.h"

#include "TextRules.h"

#include <expat.h>

#include <ctime>

namespace {

// No key is longer than 1,024 bytes, no token much longer: a text beyond this is no listing.
constexpr size_t kLongestText = 64 * 1024;

// Gives -1 for anything that is no hex digit, so that UrlDecoded can tell a real escape from a
// stray "%".
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A key as "url" encoding writes it, in the form encoding of HTML: "+" for a blank.
std::string UrlDecoded(const std::string& Text)
{
    std::string decoded;
    for (size_t i = 0; i < Text.size(); ++i) {
        // Both digits must be there and be hex, otherwise the "%" stays as it is: "a%2Fb+c"
        // becomes "a/b c", while "50%" and "%zz" come out unchanged.
        const int high = Text[i] == '%' && i + 2 < Text.size() ? HexValue(Text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(Text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            // Steps over the two digits; the loop's own increment passes the "%".
            i += 2;
        } else {
            decoded += Text[i] == '+' ? ' ' : Text[i];
        }
    }
    return decoded;
}

// "2019-03-15T12:34:56.000Z", as S3 writes LastModified.
bool ReadTime(const std::string& Text, int64_t& Time)
{
    tm civil{};
    // Six fields must read; the fraction and the "Z" after the seconds are not looked at.
    if (std::sscanf(Text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &civil.tm_year, &civil.tm_mon,
                    &civil.tm_mday, &civil.tm_hour, &civil.tm_min, &civil.tm_sec) != 6)
        return false;
    // tm counts years from 1900 and months from 0: March 2019 is 119 and 2.
    civil.tm_year -= 1900;
    civil.tm_mon -= 1;
    // timegm takes the fields as UTC, where mktime would shift them by the local time zone.
    Time = timegm(&civil);
    return true;
}

} // namespace

// What the expat callbacks work on: Start and End keep the path of open elements, and End files
// each text into Page by that path. The first fault ends the reading.
struct TS3PageReader::TState {
    XML_Parser Parser = XML_ParserCreate("UTF-8");
    std::vector<std::string> Open; // the elements open, outermost first
    std::string Text;              // of the element open innermost
    TS3Page Page;
    bool UrlEncoded = false;
    std::string Fault;

    ~TState() { XML_ParserFree(Parser); }

    // The open elements from the document's root, as "ListBucketResult/Contents/Key".
    bool At(const char* Path) const
    {
        // The whole path is compared, so a Prefix directly under ListBucketResult is not taken for
        // one of CommonPrefixes.
        std::string path;
        for (const std::string& name : Open)
            path += (path.empty() ? "" : "/") + name;
        return path == Path;
    }

    void Stop(std::string Why)
    {
        // The first reason is kept. The stop cannot be resumed and makes XML_Parse return an
        // error, which is how Feed and Finish learn of it.
        if (Fault.empty()) Fault = std::move(Why);
        XML_StopParser(Parser, XML_FALSE);
    }

    void Start(const char* Name)
    {
        if (Open.empty() && std::string(Name) != "ListBucketResult" && std::string(Name) != "Error")
            return Stop(std::string("the answer is no listing but <") + Name + ">");
        Open.emplace_back(Name);
        Text.clear();
        // Added at the start tag, so that the child elements, which end before Contents does, find
        // their object at the back.
        if (At("ListBucketResult/Contents")) Page.Objects.emplace_back();
    }

    void End()
    {
        // expat may still end the element whose start stopped the reading.
        if (!Fault.empty()) return;
        // Null until the first Contents; the branches that use it lie inside Contents, whose start
        // has added an object.
        TS3Object* object = Page.Objects.empty() ? nullptr : &Page.Objects.back();
        if (At("ListBucketResult/Contents/Key")) {
            object->Key = Text;
        } else if (At("ListBucketResult/Contents/Size")) {
            if (!TryStrToInt64(Text, object->Size) || object->Size < 0)
                return Stop("the size \"" + Text + "\" is not a number of bytes");
        } else if (At("ListBucketResult/Contents/LastModified")) {
            // A time that does not read is no fault: the object stays, with HasTime false.
            object->HasTime = ReadTime(Text, object->Time);
        } else if (At("ListBucketResult/CommonPrefixes/Prefix")) {
            Page.Prefixes.push_back(Text);
        } else if (At("ListBucketResult/IsTruncated")) {
            Page.Truncated = Text == "true";
        } else if (At("ListBucketResult/NextContinuationToken")) {
            Page.NextToken = Text;
        } else if (At("ListBucketResult/EncodingType")) {
            // Only noted here, as the keys may come before or after this element; Finish decodes
            // them once all are in.
            UrlEncoded = Text == "url";
        } else if (At("Error/Code")) {
            Page.ErrorCode = Text;
        } else if (At("Error/Message")) {
            Page.ErrorMessage = Text;
        } else if (At("ListBucketResult/Contents") && object->Key.empty()) {
            return Stop("an object without a key");
        }
        // Popped only now, since the paths tested above must still include the element that is
        // ending.
        Open.pop_back();
        Text.clear();
    }
};

TS3PageReader::TS3PageReader() : State(std::make_unique<TState>())
{
    XML_Parser parser = State->Parser;
    if (!parser) throw std::bad_alloc();
    // The callbacks get the state, not the reader, through this pointer; the state stays at one
    // heap address for as long as the parser lives.
    XML_SetUserData(parser, State.get());
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char**) {
            static_cast<TState*>(self)->Start(name);
        },
        [](void* self, const XML_Char*) { static_cast<TState*>(self)->End(); });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* text, int size) {
        auto* state = static_cast<TState*>(self);
        // expat may hand over one text in several pieces, so they are joined, and the limit is
        // checked on the sum before anything is appended.
        if (state->Text.size() + size_t(size) > kLongestText)
            return state->Stop("a text of more than 64 KiB");
        state->Text.append(text, size_t(size));
    });
    XML_SetStartDoctypeDeclHandler(
        parser, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            static_cast<TState*>(self)->Stop("the answer declares a document type");
        });
}

// Defined here because unique_ptr needs the complete TState to delete it.
TS3PageReader::~TS3PageReader() = default;

bool TS3PageReader::Feed(const char* Bytes, size_t Size)
{
    if (!Problem.empty()) return false;
    if (XML_Parse(State->Parser, Bytes, int(Size), XML_FALSE) == XML_STATUS_OK) return true;
    // After a Stop expat itself reports only that parsing was aborted, so the state's own reason
    // goes first.
    Problem = !State->Fault.empty() ? State->Fault : ParseError();
    return false;
}

// The same words whether the fault shows as the bytes come or only at the end, as an expat
// that defers a token cut between two pieces finds it.
std::string TS3PageReader::ParseError() const
{
    return std::string(XML_ErrorString(XML_GetErrorCode(State->Parser))) + " at line " +
           std::to_string(XML_GetCurrentLineNumber(State->Parser));
}

bool TS3PageReader::Finish(TS3Page& Page)
{
    if (!Problem.empty()) return false;
    // The empty last piece tells expat that the document is over: an answer cut off with elements
    // still open, or one with no bytes at all, fails here.
    if (XML_Parse(State->Parser, nullptr, 0, XML_TRUE) != XML_STATUS_OK || !State->Fault.empty()) {
        Problem = !State->Fault.empty() ? State->Fault : ParseError();
        return false;
    }
    Page = std::move(State->Page);
    // Only keys and prefixes are decoded; the continuation token is handed on as it came.
    if (State->UrlEncoded) {
        for (TS3Object& object : Page.Objects)
            object.Key = UrlDecoded(object.Key);
        for (std::string& prefix : Page.Prefixes)
            prefix = UrlDecoded(prefix);
    }
    return true;
}
