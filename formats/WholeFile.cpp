// Replacing a file whole; see WholeFile.h.
#include "WholeFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <streambuf>
#include <unistd.h>

namespace {

// An output buffer over a file descriptor that keeps the first write error, which a stream
// reports only as a failed state.
class TDescriptorBuffer : public std::streambuf {
public:
    explicit TDescriptorBuffer(int Descriptor) : Descriptor(Descriptor)
    {
        setp(Buffer.data(), Buffer.data() + Buffer.size());
    }
    int Error() const { return WriteError; }

protected:
    int_type overflow(int_type Char) override
    {
        if (sync() != 0) return traits_type::eof();
        if (traits_type::eq_int_type(Char, traits_type::eof())) return traits_type::not_eof(Char);
        *pptr() = traits_type::to_char_type(Char);
        pbump(1);
        return Char;
    }
    int sync() override
    {
        for (const char* next = pbase(); next < pptr();) {
            const ssize_t written = ::write(Descriptor, next, size_t(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                // A write of nothing is a full disk that the system did not name.
                WriteError = written < 0 ? errno : ENOSPC;
                return -1;
            }
            next += written;
        }
        setp(Buffer.data(), Buffer.data() + Buffer.size());
        return 0;
    }

private:
    int Descriptor;
    int WriteError = 0;
    std::array<char, 1 << 16> Buffer;
};

[[noreturn]] void Fail(int Error) { throw EFileWriteError(std::strerror(Error)); }

// Writes the temporary file through and makes it durable; the reason it could not, else 0.
int FillAndSync(int Descriptor, const std::function<void(std::ostream&)>& Write)
{
    TDescriptorBuffer buffer(Descriptor);
    std::ostream out(&buffer);
    Write(out);
    if (!out.flush()) return buffer.Error() ? buffer.Error() : EIO;
    if (::fsync(Descriptor) != 0) return errno;
    return 0;
}

} // namespace

void WriteFileWhole(const std::string& File, const std::function<void(std::ostream&)>& Write)
{
    // The folder with its "/", or nothing for the current folder.
    const std::string folder = File.substr(0, File.rfind('/') + 1);
    // In the same folder, so that the rename stays on one file system and cannot be half done.
    std::string temporary = folder + "." + File.substr(folder.size()) + ".XXXXXX";
    // Made for its owner alone (mode 0600), and never inherited by a program started meanwhile.
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) Fail(errno);
    int error = 0;
    try {
        error = FillAndSync(descriptor, Write);
    } catch (...) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
    }
    // A network file system may report a failed write only when the file is closed.
    if (::close(descriptor) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), File.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        Fail(error);
    }
    // The rename itself reaches the disk with the folder. The new file is whole in place by
    // now; a folder that cannot be synced (some file systems refuse) changes nothing of that.
    if (const int folderDescriptor =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}
