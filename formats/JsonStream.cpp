// TJsonStream; see JsonStream.h.
#include "JsonStream.h"

#include <QByteArrayView>

namespace {

// Reads JSON as a pull parser, with a grammar state and a stack of open brackets in place of
// recursion into containers. Next looks at one byte, chooses a branch by State and hands over to
// Open, Close or one of the readers, then leaves State ready for the following call. The readers
// share PieceText, so a piece's text lasts only until the next string, number or literal is read.
// Peek refills the one buffer and keeps the offset that Fail reports.
constexpr size_t kChunkBytes = 64 * 1024;
constexpr int kEndOfText = -1;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Writes one to four bytes, the later ones carrying six bits each: 0xE9 becomes C3 A9. ReadEscape
// passes no surrogate halves and nothing above 0x10FFFF.
void AppendUtf8(std::string& Text, uint32_t Code)
{
    if (Code < 0x80) {
        Text += char(Code);
    } else if (Code < 0x800) {
        Text += char(0xC0 | (Code >> 6));
        Text += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Text += char(0xE0 | (Code >> 12));
        Text += char(0x80 | ((Code >> 6) & 0x3F));
        Text += char(0x80 | (Code & 0x3F));
    } else {
        Text += char(0xF0 | (Code >> 18));
        Text += char(0x80 | ((Code >> 12) & 0x3F));
        Text += char(0x80 | ((Code >> 6) & 0x3F));
        Text += char(0x80 | (Code & 0x3F));
    }
}

} // namespace

EJsonSyntax::EJsonSyntax(const std::string& What, size_t Offset)
    : std::runtime_error(What), Offset(Offset)
{
}

TJsonStream::TJsonStream(QIODevice& In) : In(In), Buffer(kChunkBytes) {}

// Gives the next byte without taking it. Once it has given a byte, Position lies inside the
// buffer, so a caller may take that byte with ++Position alone.
int TJsonStream::Peek()
{
    if (Position == BufferEnd) {
        // Moved on before the read, so that BufferBase + Position is the right offset even when
        // the read fails. At the end of the text BufferEnd is 0, and a further Peek adds nothing.
        BufferBase += BufferEnd;
        Position = 0;
        const qint64 read = In.read(Buffer.data(), qint64(Buffer.size()));
        if (read < 0) Fail("the file could not be read: " + In.errorString().toStdString());
        BufferEnd = size_t(read);
        if (BufferEnd == 0) return kEndOfText;
    }
    // By way of unsigned char, so that a byte of 0xFF is not taken for kEndOfText.
    return static_cast<unsigned char>(Buffer[Position]);
}

int TJsonStream::Get()
{
    const int c = Peek();
    if (c != kEndOfText) ++Position;
    return c;
}

void TJsonStream::Fail(const std::string& What) const
{
    throw EJsonSyntax(What, BufferBase + Position);
}

void TJsonStream::SkipBlanks()
{
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = Peek())
        ++Position;
}

TJsonStream::TPiece TJsonStream::Next()
{
    Key = false;
    SkipBlanks();
    const int c = Peek();
    switch (State) {
    case TState::Done:
        if (c != kEndOfText) Fail("text after the end of the value");
        return TPiece::End;
    case TState::CommaOrClose:
        if (c == ',') {
            ++Position;
            // After a comma the state is one that cannot close, so "[1,]" fails at the bracket. It
            // also keeps the call below from going more than one deep.
            State = Containers.back() == '[' ? TState::Value : TState::Key;
            return Next();
        }
        return Close();
    case TState::ValueOrClose:
        if (c == ']') return Close();
        break;
    // An object may close without a member only straight after its opening brace; anything else
    // must be a key.
    case TState::KeyOrClose:
        if (c == '}') return Close();
        [[fallthrough]];
    case TState::Key:
        if (c != '"') Fail("a member's name was expected");
        ReadString();
        SkipBlanks();
        if (Get() != ':') Fail("a colon was expected");
        State = TState::Value;
        Key = true;
        return TPiece::String;
    case TState::Value:
        break;
    }
    switch (c) {
    case '[':
    case '{':
        return Open(char(c));
    case '"':
        ReadString();
        return ValueAfter(TPiece::String);
    case 't':
    case 'f':
    case 'n':
        ReadLiteral();
        return ValueAfter(TPiece::Literal);
    default:
        if (c == '-' || IsDigit(c)) {
            ReadNumber();
            return ValueAfter(TPiece::Number);
        }
        Fail(c == kEndOfText ? "the text ends early" : "a value was expected");
    }
}

TJsonStream::TPiece TJsonStream::Open(char Bracket)
{
    // Tested before the push: with kMaxNesting at 1024, the 1,024th open container is accepted and
    // the next one fails.
    if (Containers.size() == kMaxNesting) Fail("deeply nested beyond the JSON reader's bound");
    ++Position;
    Containers.push_back(Bracket);
    State = Bracket == '[' ? TState::ValueOrClose : TState::KeyOrClose;
    return Bracket == '[' ? TPiece::ArrayStart : TPiece::ObjectStart;
}

// A container is open whenever this is called: ValueAfter sets CommaOrClose only while the stack
// holds one, and Open sets the other two closing states after its push.
TJsonStream::TPiece TJsonStream::Close()
{
    const char expected = Containers.back() == '[' ? ']' : '}';
    if (Peek() != expected) {
        Fail(Peek() == kEndOfText ? "the text ends early"
                                  : std::string("a comma or '") + expected + "' was expected");
    }
    ++Position;
    Containers.pop_back();
    return ValueAfter(expected == ']' ? TPiece::ArrayEnd : TPiece::ObjectEnd);
}

// Called once a value is complete, by Close after its pop, so an empty stack means that the
// outermost value is done and only blanks may follow.
TJsonStream::TPiece TJsonStream::ValueAfter(TPiece Piece)
{
    State = Containers.empty() ? TState::Done : TState::CommaOrClose;
    return Piece;
}

void TJsonStream::ReadString()
{
    ++Position; // the opening quote
    PieceText.clear();
    const size_t start = BufferBase + Position;
    for (;;) {
        const int c = Get();
        if (c == '"') break;
        if (c == kEndOfText) Fail("the text ends inside a string");
        if (c == '\\')
            ReadEscape();
        else
            PieceText += char(c);
    }
    // Checked on the whole string, since the bytes of one character may lie on both sides of a
    // refill. The offset thrown is therefore that of the string's first byte, not of the bad one.
    if (!QByteArrayView(PieceText.data(), qsizetype(PieceText.size())).isValidUtf8())
        throw EJsonSyntax("a string that is not UTF-8", start);
}

void TJsonStream::ReadEscape()
{
    const auto hex4 = [this] {
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = Get();
            // The 0x20 bit turns A to F into small letters, so "F" gives 5 + 10 = 15. The end of
            // the text, -1, is unchanged by it and counts as no digit.
            const int digit = IsDigit(c)                               ? c - '0'
                              : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                       : -1;
            if (digit < 0) Fail("an escape \\u without four hex digits");
            code = code * 16 + uint32_t(digit);
        }
        return code;
    };
    switch (const int c = Get()) {
    case '"':
    case '\\':
    case '/':
        PieceText += char(c);
        return;
    case 'b':
        PieceText += '\b';
        return;
    case 'f':
        PieceText += '\f';
        return;
    case 'n':
        PieceText += '\n';
        return;
    case 'r':
        PieceText += '\r';
        return;
    case 't':
        PieceText += '\t';
        return;
    case 'u': {
        uint32_t code = hex4();
        // A pair of escapes stands for a character beyond the first 65,536; half a pair for
        // none, as QString gives it when turned into UTF-8.
        if (code >= 0xD800 && code < 0xDC00 && Peek() == '\\') {
            ++Position;
            if (Get() != 'u') Fail("half of a surrogate pair");
            const uint32_t low = hex4();
            if (low < 0xDC00 || low >= 0xE000) Fail("half of a surrogate pair");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xD800 && code < 0xE000) {
            // Reached by a low half that comes first, or a high half with no backslash after it. A
            // high half followed by any escape but a low half has failed above.
            code = 0xFFFD;
        }
        AppendUtf8(PieceText, code);
        return;
    }
    default:
        Fail("an escape that JSON has not");
    }
}

void TJsonStream::Digits(bool AtLeastOne)
{
    if (AtLeastOne && !IsDigit(Peek())) Fail("a digit was expected");
    while (IsDigit(Peek()))
        PieceText += char(Get());
}

void TJsonStream::ReadNumber()
{
    PieceText.clear();
    if (Peek() == '-') PieceText += char(Get());
    // A leading zero stands alone: "012" reads as the number 0, and the following Next fails at
    // the 1.
    if (Peek() == '0')
        PieceText += char(Get());
    else
        Digits(true);
    if (Peek() == '.') {
        PieceText += char(Get());
        Digits(true);
    }
    if (Peek() == 'e' || Peek() == 'E') {
        PieceText += char(Get());
        if (Peek() == '+' || Peek() == '-') PieceText += char(Get());
        Digits(true);
    }
}

void TJsonStream::ReadLiteral()
{
    PieceText.clear();
    // Takes the whole run of small letters, so that "nullx" fails here as one word and is not read
    // as null.
    while (Peek() >= 'a' && Peek() <= 'z')
        PieceText += char(Get());
    if (PieceText != "true" && PieceText != "false" && PieceText != "null")
        Fail("a value was expected");
}

// For use straight after Next gave Started, while its container is the innermost one open. After a
// key it reads nothing, and the member's value is still to come.
void TJsonStream::Skip(TPiece Started)
{
    if (Started == TPiece::ArrayStart || Started == TPiece::ObjectStart) SkipRest();
}

// Needs an open container, since the loop ends only when the stack is shallower than it was at the
// call.
void TJsonStream::SkipRest()
{
    const size_t depth = Containers.size();
    while (Containers.size() >= depth)
        Next();
}
