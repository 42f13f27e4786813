// TMultistatusReader over expat, Debian's streaming XML parser: the engine is standard C++
// without Qt, and a listing of a million entries is read as it arrives, never held whole.
#include "DavMultistatus.h"

#include "ScanLimits.h"
#include "TextRules.h"

#include <expat.h>

#include <curl/curl.h>

#include <exception>

namespace {

// Names as expat gives them with namespaces on: the namespace, this separator, the local name.
constexpr char kNamespaceSeparator = '|';
constexpr std::string_view kDav = "DAV:|";

enum class TField { None, Href, Status, Length, Modified, QuotaUsed, QuotaAvailable };

TField FieldOf(std::string_view local)
{
    if (local == "href") return TField::Href;
    if (local == "status") return TField::Status;
    if (local == "getcontentlength") return TField::Length;
    if (local == "getlastmodified") return TField::Modified;
    if (local == "quota-used-bytes") return TField::QuotaUsed;
    if (local == "quota-available-bytes") return TField::QuotaAvailable;
    return TField::None;
}

std::optional<int64_t> Number(const std::string& text)
{
    int64_t value = 0;
    if (!TryStrToInt64(TrimText(text), value) || value < 0) return std::nullopt;
    return value;
}

bool IsSuccess(int code) { return code >= 200 && code < 300; }

} // namespace

struct TMultistatusReader::Impl {
    XML_Parser Parser = nullptr;
    TResourceEvent OnResource;
    std::string& Problem;
    std::exception_ptr Thrown;
    int Depth = 0; // of the element open: 1 the multistatus, 2 a response
    bool InPropstat = false;
    bool InProp = false;
    TField Field = TField::None;
    std::string Text;
    TDavResource Resource;
    // A propstat's properties, kept until its status says whether they count.
    TDavResource Props;
    std::string PropstatStatus;
    std::string ResponseStatus; // a <status> of the response itself

    Impl(TResourceEvent onResource, std::string& problem)
        : OnResource(std::move(onResource)), Problem(problem)
    {
    }

    void Stop(std::string why)
    {
        if (Problem.empty()) Problem = std::move(why);
        XML_StopParser(Parser, XML_FALSE);
    }

    void Start(std::string_view name)
    {
        ++Depth;
        const bool dav = name.substr(0, kDav.size()) == kDav;
        const std::string_view local = dav ? name.substr(kDav.size()) : std::string_view();
        if (Depth == 1) {
            if (local != "multistatus") Stop("the answer is not a WebDAV multistatus");
            return;
        }
        if (Depth == 2) {
            if (local == "response") {
                Resource = {};
                ResponseStatus.clear();
            }
            return;
        }
        if (local == "propstat") {
            InPropstat = true;
            Props = {};
            PropstatStatus.clear();
        } else if (local == "prop" && InPropstat) {
            InProp = true;
        } else if (local == "collection" && InProp) {
            Props.Collection = true;
        }
        const TField field = FieldOf(local);
        // A field counts where it is a child of the response, the propstat or the prop.
        const int fieldDepth =
            field == TField::Href || field == TField::Status ? (InPropstat ? 4 : 3) : 5;
        if (field != TField::None && Depth == fieldDepth) {
            Field = field;
            Text.clear();
        }
    }

    void End(std::string_view name)
    {
        const bool dav = name.substr(0, kDav.size()) == kDav;
        const std::string_view local = dav ? name.substr(kDav.size()) : std::string_view();
        if (Field != TField::None) EndField();
        if (Depth == 2 && local == "response") EndResponse();
        if (local == "propstat" && Depth == 3) EndPropstat();
        if (local == "prop" && Depth == 4) InProp = false;
        --Depth;
    }

    void EndField()
    {
        switch (Field) {
        case TField::Href:
            Resource.Href = Text;
            break;
        case TField::Status:
            (InPropstat ? PropstatStatus : ResponseStatus) = TrimText(Text);
            break;
        case TField::Length:
            Props.Length = Number(Text);
            break;
        case TField::Modified:
            if (const time_t when = curl_getdate(TrimText(Text).c_str(), nullptr); when != -1)
                Props.Modified = when;
            break;
        case TField::QuotaUsed:
            Props.QuotaUsed = Number(Text);
            break;
        case TField::QuotaAvailable:
            Props.QuotaAvailable = Number(Text);
            break;
        case TField::None:
            break;
        }
        Field = TField::None;
    }

    // The properties of a 2xx propstat are the resource's; a 404 one names those it lacks
    // (a collection's getcontentlength), and any other is a refusal unless another succeeds.
    void EndPropstat()
    {
        InPropstat = false;
        const int code = StatusCode(PropstatStatus);
        if (!IsSuccess(code)) {
            if (code != 404 && Resource.Status.empty()) Resource.Status = PropstatStatus;
            return;
        }
        Resource.Readable = true;
        Resource.Collection = Resource.Collection || Props.Collection;
        for (auto [into, from] : {std::pair{&Resource.Length, &Props.Length},
                                  {&Resource.Modified, &Props.Modified},
                                  {&Resource.QuotaUsed, &Props.QuotaUsed},
                                  {&Resource.QuotaAvailable, &Props.QuotaAvailable}})
            if (*from) *into = *from;
    }

    void EndResponse()
    {
        const int own = StatusCode(ResponseStatus);
        if (own != 0 && !IsSuccess(own)) {
            Resource.Readable = false;
            Resource.Status = ResponseStatus;
        } else if (Resource.Readable) {
            Resource.Status.clear();
        } else if (Resource.Status.empty()) {
            Resource.Status = "The server gave none of the resource's properties";
        }
        try {
            OnResource(Resource);
        } catch (...) {
            Thrown = std::current_exception();
            XML_StopParser(Parser, XML_FALSE);
        }
    }

    void Characters(std::string_view text)
    {
        if (Field == TField::None) return;
        if (Text.size() + text.size() > kMaxListingLineBytes)
            return Stop("a name or property is longer than " +
                        std::to_string(kMaxListingLineBytes >> 10) + " KiB");
        Text.append(text);
    }

    static void OnStart(void* self, const XML_Char* name, const XML_Char**)
    {
        static_cast<Impl*>(self)->Start(name);
    }
    static void OnEnd(void* self, const XML_Char* name) { static_cast<Impl*>(self)->End(name); }
    static void OnText(void* self, const XML_Char* text, int length)
    {
        static_cast<Impl*>(self)->Characters(std::string_view(text, static_cast<size_t>(length)));
    }
    // A multistatus needs no document type: one that declares entities could make a few bytes
    // expand into gigabytes, or name files and addresses to read. Any declaration ends the
    // reading, and no external entity is ever loaded (no handler for them is set).
    static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Impl*>(self)->Stop("the answer declares a document type");
    }
};

TMultistatusReader::TMultistatusReader(TResourceEvent OnResource)
    : Inner(std::make_unique<Impl>(std::move(OnResource), Problem))
{
    Inner->Parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (!Inner->Parser) throw std::bad_alloc();
    XML_SetUserData(Inner->Parser, Inner.get());
    XML_SetElementHandler(Inner->Parser, &Impl::OnStart, &Impl::OnEnd);
    XML_SetCharacterDataHandler(Inner->Parser, &Impl::OnText);
    XML_SetStartDoctypeDeclHandler(Inner->Parser, &Impl::OnDoctype);
    XML_SetParamEntityParsing(Inner->Parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

TMultistatusReader::~TMultistatusReader() { XML_ParserFree(Inner->Parser); }

bool TMultistatusReader::Feed(std::string_view Bytes)
{
    if (!Problem.empty()) return false;
    while (!Bytes.empty()) {
        const size_t piece = std::min<size_t>(Bytes.size(), 1 << 20);
        const XML_Status status =
            XML_Parse(Inner->Parser, Bytes.data(), static_cast<int>(piece), XML_FALSE);
        if (Inner->Thrown) std::rethrow_exception(Inner->Thrown);
        if (status != XML_STATUS_OK) {
            if (Problem.empty()) Problem = ParseError();
            return false;
        }
        Bytes.remove_prefix(piece);
    }
    return true;
}

bool TMultistatusReader::Finish()
{
    if (!Problem.empty()) return false;
    const XML_Status status = XML_Parse(Inner->Parser, nullptr, 0, XML_TRUE);
    if (Inner->Thrown) std::rethrow_exception(Inner->Thrown);
    if (status != XML_STATUS_OK) {
        Problem = ParseError();
        return false;
    }
    return true;
}

// The same words whether the fault shows as the bytes come or only at the end, as an expat
// that defers a token cut between two pieces finds it.
std::string TMultistatusReader::ParseError() const
{
    return std::string(XML_ErrorString(XML_GetErrorCode(Inner->Parser))) + " at line " +
           std::to_string(XML_GetCurrentLineNumber(Inner->Parser));
}

std::string PathOfHref(std::string_view Written)
{
    const std::string trimmed = TrimText(Written);
    std::string_view Href = trimmed;
    if (const size_t scheme = Href.find("://"); scheme != std::string_view::npos) {
        const size_t path = Href.find('/', scheme + 3);
        Href = path == std::string_view::npos ? std::string_view("/") : Href.substr(path);
    }
    std::string path;
    path.reserve(Href.size());
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    for (size_t i = 0; i < Href.size(); ++i) {
        const int high = Href[i] == '%' && i + 2 < Href.size() ? hex(Href[i + 1]) : -1;
        const int low = high >= 0 ? hex(Href[i + 2]) : -1;
        if (low < 0) {
            path += Href[i]; // a "%" that escapes nothing stands for itself
            continue;
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

int StatusCode(std::string_view Line)
{
    const size_t blank = Line.find(' ');
    if (blank == std::string_view::npos) return 0;
    int64_t code = 0;
    const std::string_view number = Line.substr(blank + 1, 3);
    return TryStrToInt64(number, code) && code >= 100 && code < 600 ? static_cast<int>(code) : 0;
}
