/*
 * Carries COM calls between processes of one machine over Unix stream sockets, one socket file for
 * each served class. On the serving side a listener thread accepts a connection, admits or refuses
 * the peer by its account and gives it a thread of its own, which decodes frames, calls the real
 * objects and answers. On the calling side a connection reads the welcome, activates an object and
 * is then shared by the proxies, which name their objects by ids the server gave out. Both sides
 * must work out the same socket path on their own.
 */
#include "com/Transport.h"

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "com/CallContext.h"
#include "com/Guid.h"
#include "com/Marshal.h"
#include "win/Folders.h"
#include "win/Registry.h"

namespace com::transport {

namespace {

// Frames: a 4-byte length, then a type byte and its body.
enum : uint8_t {
    kActivate = 1,  // IID
    kCall = 2,      // object id, slot, parameters
    // Gets no answer, so a client can send it while another thread waits for the answer to a call.
    kRelease = 3,   // object id
    kWelcome = 16,  // HRESULT: admitted or refused
    kAnswer = 17,   // HRESULT, then the out parameters (or an object id)
};
// 64 << 20 is 67,108,864 bytes. The reader checks a length against it before growing its buffer,
// so a wrong length cannot claim gigabytes.
constexpr uint32_t kMaxFrame = 64u << 20;

void Log(const std::string& line) { std::fprintf(stderr, "COM transport: %s\n", line.c_str()); }

// A stream socket may take only part of the data, so this goes on until all is sent. MSG_NOSIGNAL
// turns writing to a closed peer into an error; without it, SIGPIPE could end the process.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The body of a frame ready to send: its length is written in front.
class TFrame {
public:
    explicit TFrame(uint8_t type) {
        // Holds the place of the length, which is known only when Send runs.
        writer_.U32(0);
        writer_.U8(type);
    }
    TWriter& W() { return writer_; }
    bool Send(int fd) {
        auto& bytes = writer_.Bytes();
        // The length leaves out its own four bytes but counts the type byte: a welcome takes 9
        // bytes in the buffer and gets length 5, the body size the client checks for.
        const uint32_t length = uint32_t(bytes.size() - 4);
        std::memcpy(bytes.data(), &length, 4);
        return WriteAll(fd, bytes.data(), bytes.size());
    }

private:
    TWriter writer_;
};

// Frames of one stream, read in as large pieces as the socket holds, so a
// frame usually costs one read.
class TFrameReader {
public:
    explicit TFrameReader(int fd) : fd_(fd), buffer_(kChunk) {}
    // A whole frame's body; false at the end of the stream or for a length
    // beyond the limit.
    bool Next(std::vector<uint8_t>& body) {
        uint32_t length = 0;
        if (!Fill(4)) return false;
        std::memcpy(&length, buffer_.data() + begin_, 4);
        // Refusing length 0 means that a body always has its type byte, so callers may read the
        // first byte unchecked.
        if (length == 0 || length > kMaxFrame) return false;
        // Fill may move the unread bytes to the front of the buffer. The length was therefore
        // copied out before, and begin_ is read again after.
        if (!Fill(size_t(4) + length)) return false;
        body.assign(buffer_.begin() + ptrdiff_t(begin_ + 4), buffer_.begin() + ptrdiff_t(begin_ + 4 + length));
        begin_ += 4 + length;
        return true;
    }

private:
    static constexpr size_t kChunk = 64 * 1024;
    static constexpr std::chrono::microseconds kSpin{50};
    // At least `size` unread bytes in the buffer.
    bool Fill(size_t size) {
        // One read can bring in several frames; those already here are served without asking the
        // socket.
        if (end_ - begin_ >= size) return true;
        // Makes room by moving the unread part to the front: with begin_ 100 and end_ 130, the 30
        // bytes land at 0 and end_ becomes 30.
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (buffer_.size() < size) buffer_.resize(size);
        // An answer or the next call usually comes within microseconds:
        // asking again for a moment before a blocking read saves the sleep
        // and wake-up, which cost most of a call on a virtual machine. Each
        // try yields, so on a busy machine the peer is not kept from
        // running.
        const auto spinEnd = std::chrono::steady_clock::now() + kSpin;
        bool spinning = true;
        while (end_ < size) {
            // Asks for as much as the buffer has room for, not just for `size`; what lies beyond
            // this frame waits for the next call.
            const ssize_t n = ::recv(fd_, buffer_.data() + end_, buffer_.size() - end_, spinning ? MSG_DONTWAIT : 0);
            if (n < 0 && spinning && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Once the time is up the flag drops, and the next recv sleeps until data comes.
                spinning = std::chrono::steady_clock::now() < spinEnd;
                std::this_thread::yield();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Zero is the peer's orderly end, below zero an error; both end the stream for the
            // caller.
            if (n <= 0) return false;
            end_ += size_t(n);
        }
        return true;
    }
    int fd_;
    std::vector<uint8_t> buffer_;
    // The unread bytes lie from begin_ up to, not including, end_.
    size_t begin_ = 0;
    size_t end_ = 0;
};

// Falls back to the number as text, such as "1000", when the account has no entry or the look-up
// fails.
std::string AccountName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

// ---- the serving side -----------------------------------------------------

// Where an activation finds the class factory: the class table of this
// process (which keeps single use), or one given object.
using TFactorySource = std::function<HRESULT(IClassFactory** factory)>;

// One client's session: a table of the objects it holds, by id. Each entry owns a reference, given
// up by a release frame or at the end of the connection, so a client that dies leaves none behind.
// Frames are served one after the other, so the table has no lock.
class TServerConnection : public TInterfaceMapper {
public:
    TServerConnection(int fd, TFactorySource factories) : fd_(fd), factories_(std::move(factories)) {}
    ~TServerConnection() override {
        ReleaseAll();
        // The descriptor is -1 when frames come from memory and not from a socket.
        if (fd_ >= 0) ::close(fd_);
    }

    uint32_t Export(void* itf, REFIID iid) override {
        const TProxyClass* cls = FindProxyClass(iid);
        // The reference stays with the call, which releases it.
        if (!cls) throw TNotCarried("an interface without a description");
        // Ids start at 1, which leaves 0 for the client to reject as malformed. An object exported
        // twice gets two ids, each with its own reference.
        const uint32_t id = ++lastId_;
        objects_[id] = {static_cast<IUnknown*>(itf), itf, cls};
        return id;
    }
    // Callers cannot pass their own objects, so an id arriving here is a broken frame, and Serve
    // closes the connection.
    void* Import(uint32_t, REFIID) override { throw TMalformedFrame("an object of the caller"); }

    // Serves one frame; false when the connection is to close.
    bool Serve(const std::vector<uint8_t>& body, TWriter* answerOut = nullptr) {
        try {
            TReader r(body.data(), body.size());
            const uint8_t type = r.U8();
            if (type == kRelease) {
                const uint32_t id = r.U32();
                if (r.Left()) return false;
                auto it = objects_.find(id);
                if (it == objects_.end()) return false;
                // The entry goes before the Release, which may run the object's destructor; the
                // table then no longer names a dying object.
                IUnknown* object = it->second.Unknown;
                objects_.erase(it);
                object->Release();
                return true;
            }
            TFrame answer(kAnswer);
            if (type == kActivate) {
                GUID iid;
                r.Raw(&iid, sizeof iid);
                if (r.Left()) return false;
                Activate(answer.W(), iid);
            } else if (type == kCall) {
                const uint32_t id = r.U32();
                const uint32_t slot = r.U32();
                auto it = objects_.find(id);
                if (it == objects_.end()) return false;
                const TProxyClass& cls = *it->second.Class;
                const TMethodDescription* m = MethodAtSlot(*cls.Description, slot);
                // Slots 1 and 2 are AddRef and Release. Proxies count by themselves and send a
                // release frame at the end, so a call to these slots, or past the last one, closes
                // the connection.
                if (!m || slot == 1 || slot == 2 || slot >= cls.SlotCount) return false;
                Call(answer.W(), r, it->second.Pointer, cls, *m, slot);
            } else {
                return false;
            }
            if (answerOut) {
                *answerOut = answer.W();
                return true;
            }
            return answer.Send(fd_);
        } catch (const TMalformedFrame&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    void Run() {
        TFrameReader reader(fd_);
        std::vector<uint8_t> body;
        // Ends when the client closes its socket or a frame is refused.
        while (reader.Next(body))
            if (!Serve(body)) break;
    }

    size_t ObjectCount() const { return objects_.size(); }

private:
    struct TExport {
        // Used for counting references, while Pointer is what the stub takes; both hold the same
        // address.
        IUnknown* Unknown;
        void* Pointer;
        const TProxyClass* Class;
    };

    // Writes the HRESULT first and the object id only after a success, the order in which the
    // client reads them.
    void Activate(TWriter& w, REFIID iid) {
        TComPtr<IClassFactory> factory;
        HRESULT hr = factories_(factory.Out());
        void* object = nullptr;
        // Asked before the object is made, since one whose interface has no description could not
        // be exported.
        if (SUCCEEDED(hr) && !FindProxyClass(iid)) hr = E_NOINTERFACE;
        if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, iid, &object);
        if (SUCCEEDED(hr) && !object) hr = E_UNEXPECTED;
        w.U32(uint32_t(hr));
        // The reference from CreateInstance passes to the table.
        if (SUCCEEDED(hr)) w.U32(Export(object, iid));
    }

    void Call(TWriter& w, TReader& r, void* object, const TProxyClass& cls, const TMethodDescription& m,
              uint32_t slot) {
        const TArgShape* shapes = cls.Shapes[slot];
        auto call = std::make_unique<TServedCall>(m, shapes);
        try {
            // A parameter that cannot cross costs only this call: the frame was already read
            // whole, so the next one starts cleanly. A malformed frame goes up to Serve instead
            // and ends the connection.
            call->Decode(r);
        } catch (const TNotCarried&) {
            w.U32(uint32_t(E_NOTIMPL));
            return;
        }
        HRESULT hr;
        if (slot == 0) {
            // QueryInterface: only interfaces that can cross.
            const GUID& riid = *static_cast<const GUID*>(call->Argv()[0]);
            // Argv holds the address of each argument, so the out parameter has one star more here
            // than QueryInterface takes.
            void** out = *static_cast<void***>(call->Argv()[1]);
            // An interface without a description is refused before the object is asked, as the
            // answer could not carry it.
            hr = FindProxyClass(riid) ? static_cast<IUnknown*>(object)->QueryInterface(riid, out) : E_NOINTERFACE;
        } else {
            hr = cls.CallStub(object, slot, call->Argv());
        }
        // Marks where the answer begins, so that one that fails halfway can be cut off and
        // replaced by a lone E_NOTIMPL.
        const size_t mark = w.Bytes().size();
        w.U32(uint32_t(hr));
        try {
            call->EncodeAnswer(w, hr, *this);
        } catch (const TNotCarried&) {
            w.Bytes().resize(mark);
            w.U32(uint32_t(E_NOTIMPL));
        }
    }

    void ReleaseAll() {
        // The table is emptied before any Release runs, so code called from there finds no entry
        // that is about to go.
        auto objects = std::move(objects_);
        objects_.clear();
        for (auto& [id, e] : objects) e.Unknown->Release();
    }

    int fd_;
    TFactorySource factories_;
    std::map<uint32_t, TExport> objects_;
    uint32_t lastId_ = 0;
};

struct TListener {
    CLSID Clsid;
    DWORD Cookie;
    std::string Path;
    int Fd = -1;
    // A pipe that ends the accept loop: Stop writes to [1] and the thread polls [0].
    int WakeFd[2] = {-1, -1};
    std::thread Thread;
};

struct TTestHooks {
    // Guards both hooks, which listener threads read while a test may be setting them.
    std::mutex Mutex;
    std::function<TPeerCredentials(const TPeerCredentials&)> Credentials;
    TAccountDatabase Accounts;
};

TTestHooks& Hooks() {
    // Made once and never destroyed, as listener threads may still use it while the process exits.
    static TTestHooks* const hooks = new TTestHooks;
    return *hooks;
}

// 32 hex digits, 4 hyphens and 2 braces.
constexpr size_t kSocketNameLength = 38;  // "{CLSID}"

std::string DataSocketFolder() { return win::CommonAppDataFolder() + "/Kavro/Sockets"; }

bool FitsSocketAddress(const std::string& folder) {
    // The 1 is the slash, and the strict comparison leaves room for the ending zero. With the 108
    // bytes Linux gives, a folder of 68 characters fits (68 + 1 + 38 = 107) and one of 69 does
    // not.
    return folder.size() + 1 + kSocketNameLength < sizeof(sockaddr_un::sun_path);
}

// Server and client each compute this from the same folder name and must get the same 64 bits, so
// changing a constant here parts processes built before and after. The multiplication wraps round
// on purpose, and the unsigned char keeps bytes above 127 from turning negative.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Named after the data folder, so that each data folder has its own, as
// the maker folder would give.
std::string ShortSocketFolder(const std::string& dataFolder) {
    // At most 13 + 10 + 1 + 16 = 40 characters, so with the slash and the socket name it comes to
    // 79 and fits a socket address.
    char name[64];
    std::snprintf(name, sizeof name, "/tmp/qrv-com-%u-%016llx", unsigned(::geteuid()),
                  static_cast<unsigned long long>(Fnv1a(dataFolder)));
    return name;
}

// Decided by length alone, not by which folder exists, so both sides choose alike.
bool UsesShortFolder() { return !FitsSocketAddress(DataSocketFolder()); }

// None when the existing folder is this user's alone (mode 0700), or does
// not exist.
TSocketFolderProblem ShortFolderProblem(const std::string& folder) {
    // lstat looks at a link itself and not at its target, so a link in the folder's place counts
    // as no folder.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? TSocketFolderProblem::None : TSocketFolderProblem::Unreadable;
    if (!S_ISDIR(info.st_mode)) return TSocketFolderProblem::NotAFolder;
    if (info.st_uid != ::geteuid()) return TSocketFolderProblem::OtherUser;
    // 077 covers the bits of group and others: 0700 leaves 0 and passes, 0750 leaves 050 and is
    // refused.
    if ((info.st_mode & 077) != 0) return TSocketFolderProblem::OpenToOthers;
    return TSocketFolderProblem::None;
}

std::string ProblemText(TSocketFolderProblem problem, const std::string& folder) {
    switch (problem) {
        case TSocketFolderProblem::None: return "";
        case TSocketFolderProblem::Unreadable: return folder + " cannot be read";
        case TSocketFolderProblem::NotAFolder: return folder + " is no folder";
        case TSocketFolderProblem::OtherUser: return folder + " belongs to another user";
        case TSocketFolderProblem::OpenToOthers: return folder + " is open to other users";
    }
    return "";
}

// The socket folder made ready to listen in; false with the reason.
bool MakeSocketFolder(std::string& problem) {
    const std::string folder = SocketFolder();
    if (!UsesShortFolder()) {
        ::mkdir((win::CommonAppDataFolder() + "/Kavro").c_str(), 0770);
        ::mkdir(folder.c_str(), 0770);
        ::chmod(folder.c_str(), 0770);
        // Trouble with this folder shows later, when the bind in Open fails.
        return true;
    }
    // A folder that exists already is no error here; the check below judges it just like a new
    // one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    problem = ProblemText(ShortFolderProblem(folder), folder);
    return problem.empty();
}


// The process's listeners. Never destroyed: serving threads may outlive
// the statics; the sockets are removed at exit.
class TListeners {
public:
    static TListeners& Get() {
        // The static makes the list, and registers its exit handler, once even when several
        // threads come first together.
        static TListeners* const listeners = [] {
            auto* l = new TListeners;
            std::atexit([] { TListeners::Get().RemoveSocketsAtExit(); });
            return l;
        }();
        return *listeners;
    }

    // Opens the socket, then the wake pipe, and starts the thread last, since it polls both. When
    // the pipe fails, the socket and its file are taken back.
    bool Start(REFCLSID clsid, DWORD cookie) {
        auto listener = std::make_unique<TListener>();
        listener->Clsid = clsid;
        listener->Cookie = cookie;
        listener->Path = SocketPath(clsid);
        if (!Open(*listener)) return false;
        if (::pipe(listener->WakeFd) != 0) {
            ::close(listener->Fd);
            ::unlink(listener->Path.c_str());
            return false;
        }
        // The vector may move its pointers as it grows, but the listener stays where it is, so the
        // thread can work with this address until Stop has joined it.
        TListener* raw = listener.get();
        {
            std::lock_guard lock(mutex_);
            listeners_.push_back(std::move(listener));
        }
        raw->Thread = std::thread([raw] { Accept(*raw); });
        return true;
    }

    // Ends the accepting for one registration; an unknown cookie does nothing. Clients already
    // admitted go on, as their threads do not depend on the listener.
    void Stop(DWORD cookie) {
        std::unique_ptr<TListener> listener;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [&](const auto& l) { return l->Cookie == cookie; });
            if (it == listeners_.end()) return;
            // Taken out under the lock but joined outside it, so that other listeners can start or
            // stop meanwhile.
            listener = std::move(*it);
            listeners_.erase(it);
        }
        ::unlink(listener->Path.c_str());
        const char wake = 1;
        (void)!::write(listener->WakeFd[1], &wake, 1);
        // The descriptors are closed only after the join, because the thread polls them until it
        // ends.
        if (listener->Thread.joinable()) listener->Thread.join();
        ::close(listener->Fd);
        ::close(listener->WakeFd[0]);
        ::close(listener->WakeFd[1]);
    }

private:
    // Removes only the socket files; the threads are neither woken nor joined.
    void RemoveSocketsAtExit() {
        std::lock_guard lock(mutex_);
        for (auto& l : listeners_) ::unlink(l->Path.c_str());
    }

    // Goes from the class key to its AppID and from there to the group's name. Empty when either
    // value is missing, which PeerAdmitted takes as the server's own user only.
    static std::string ClientGroupOf(REFCLSID clsid) {
        auto store = win::TKeyStore::ClassesRoot();
        const std::string classKey = "CLSID\\" + GuidToRegistryText(clsid);
        auto appId = store.GetValue(classKey, "AppID");
        if (!appId) return "";
        return store.GetValue("AppID\\" + *appId, "ComClientGroup").value_or("");
    }

    // Makes the listening socket; each way out with false after the socket was made closes it
    // again.
    static bool Open(TListener& l) {
        sockaddr_un address{};
        if (l.Path.size() >= sizeof address.sun_path) {
            Log("the socket path does not fit a socket address: " + l.Path);
            return false;
        }
        std::string problem;
        if (!MakeSocketFolder(problem)) {
            Log("the socket folder cannot be used, so other processes cannot reach this server: " + problem);
            return false;
        }
        address.sun_family = AF_UNIX;
        // Copies the ending zero too; the length check above has made sure it fits.
        std::memcpy(address.sun_path, l.Path.c_str(), l.Path.size() + 1);
        l.Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (l.Fd < 0) return false;
        // A function because a file left behind calls for a second try.
        auto bindIt = [&] { return ::bind(l.Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0; };
        const bool bound = bindIt();
        if (!bound && errno == EADDRINUSE) {
            // A socket left by a process that ended: take it over; one that
            // still answers belongs to a live server.
            const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // Connecting works only while somebody listens; a file whose process has ended
            // refuses.
            const bool live = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (probe >= 0) ::close(probe);
            if (live) {
                Log("another process serves " + l.Path);
                ::close(l.Fd);
                return false;
            }
            ::unlink(l.Path.c_str());
            if (!bindIt()) {
                Log("cannot make the socket " + l.Path + ": " + std::strerror(errno));
                ::close(l.Fd);
                return false;
            }
        } else if (!bound) {
            Log("cannot make the socket " + l.Path + ": " + std::strerror(errno));
            ::close(l.Fd);
            return false;
        }
        ::chmod(l.Path.c_str(), 0770);
        // Clients can connect only from here on, after the mode of the file has been set.
        if (::listen(l.Fd, 64) != 0) {
            ::close(l.Fd);
            ::unlink(l.Path.c_str());
            return false;
        }
        return true;
    }

    static void Accept(TListener& l) {
        for (;;) {
            pollfd fds[2] = {{l.Fd, POLLIN, 0}, {l.WakeFd[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Looked at before the socket, so a stop wins over clients still waiting.
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int fd = ::accept4(l.Fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Admit(l, fd);
        }
    }

    static void Admit(TListener& l, int fd) {
        // The kernel notes these when the peer connects; they are not taken from anything the peer
        // sends.
        ucred kernel{};
        socklen_t size = sizeof kernel;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &kernel, &size) != 0) {
            ::close(fd);
            return;
        }
        TPeerCredentials peer{kernel.pid, kernel.uid, kernel.gid};
        TAccountDatabase accounts = SystemAccounts();
        {
            auto& hooks = Hooks();
            std::lock_guard lock(hooks.Mutex);
            // Runs under the hooks' mutex, so the function must not call the two setters, which
            // take the same mutex.
            if (hooks.Credentials) peer = hooks.Credentials(peer);
            // A database without FindGroup counts as not set, and the system's is used.
            if (hooks.Accounts.FindGroup) accounts = hooks.Accounts;
        }
        // Read per connection, so a changed setting holds for the next client.
        const bool admitted = PeerAdmitted(peer, ::geteuid(), ClientGroupOf(l.Clsid), accounts);
        TFrame welcome(kWelcome);
        welcome.W().U32(uint32_t(admitted ? S_OK : E_ACCESSDENIED));
        // A refused peer gets its welcome as well, so that it sees E_ACCESSDENIED and not just a
        // closed stream.
        if (!welcome.Send(fd) || !admitted) {
            ::close(fd);
            return;
        }
        // Copied because the connection may outlive the listener, which goes with Stop.
        const CLSID clsid = l.Clsid;
        auto connection = std::make_shared<TServerConnection>(fd, [clsid](IClassFactory** factory) {
            const HRESULT hr = CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                                reinterpret_cast<void**>(factory));
            // A class missing from this process's table, for example after its revoke, is reported
            // as a server that did not run, not as an unregistered class.
            return hr == REGDB_E_CLASSNOTREG ? CO_E_SERVER_EXEC_FAILURE : hr;
        });
        std::string account = AccountName(peer.Uid);
        // Detached: a hung call must not hold up the revoke.
        std::thread([connection, account] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            {
                // Holds the caller's account for all calls of this connection. The inner block
                // ends the scope before CoUninitialize.
                TCallContextScope scope(TCallContext{account, RPC_C_AUTHN_LEVEL_PKT_PRIVACY});
                connection->Run();
            }
            CoUninitialize();
        }).detach();
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<TListener>> listeners_;
};

// ---- the calling side -----------------------------------------------------

HRESULT ActivationFailure(REFCLSID clsid) {
    auto store = win::TKeyStore::ClassesRoot();
    // Tells a registered class whose server cannot be reached from one the key store does not
    // know.
    return store.KeyExists("CLSID\\" + GuidToRegistryText(clsid)) ? CO_E_SERVER_EXEC_FAILURE : REGDB_E_CLASSNOTREG;
}

}  // namespace

// One socket to a serving process; calls on it go one at a time.
class TClientConnection : public TInterfaceMapper, public std::enable_shared_from_this<TClientConnection> {
public:
    // Takes over the descriptor, which the destructor closes; the reader only borrows it.
    explicit TClientConnection(int fd) : fd_(fd), reader_(fd) {}
    ~TClientConnection() override { ::close(fd_); }

    // The server's welcome: S_OK, E_ACCESSDENIED, or RPC_E_DISCONNECTED.
    HRESULT Welcome() {
        std::vector<uint8_t> body;
        // The type byte and a 4-byte HRESULT make 5. This reads without callMutex_, so it must
        // come before the connection is shared.
        if (!reader_.Next(body) || body.size() != 5 || body[0] != kWelcome) return Disconnect();
        HRESULT hr;
        std::memcpy(&hr, body.data() + 1, 4);
        return hr;
    }

    HRESULT Activate(REFIID iid, void** object) {
        *object = nullptr;
        // Saves a round trip, as no proxy could be made for the answer.
        if (!FindProxyClass(iid)) return E_NOINTERFACE;
        TFrame frame(kActivate);
        frame.W().Raw(&iid, sizeof iid);
        // Held from sending to reading: frames carry no call number, so an answer belongs to a
        // call only by its order.
        std::lock_guard lock(callMutex_);
        std::vector<uint8_t> body;
        if (!Exchange(frame, body)) return Disconnect();
        try {
            // Skips the type byte, which Exchange has checked.
            TReader r(body.data() + 1, body.size() - 1);
            const HRESULT hr = HRESULT(r.U32());
            if (FAILED(hr)) return hr;
            const uint32_t id = r.U32();
            if (r.Left() || id == 0) throw TMalformedFrame("activation");
            *object = Import(id, iid);
            return hr;
        } catch (const TMalformedFrame&) {
            return Disconnect();
        }
    }

    HRESULT Call(uint32_t objectId, size_t slot, const TMethodDescription& m, const TArgShape* shapes, void** argv) {
        TFrame frame(kCall);
        frame.W().U32(objectId);
        frame.W().U32(uint32_t(slot));
        try {
            // Encoded before the lock and before anything is sent, so a parameter that cannot
            // cross gives E_NOTIMPL and leaves the connection usable.
            EncodeRequest(frame.W(), m, shapes, argv);
        } catch (const TNotCarried&) {
            return E_NOTIMPL;
        }
        std::lock_guard lock(callMutex_);
        std::vector<uint8_t> body;
        if (!Exchange(frame, body)) return Disconnect();
        try {
            TReader r(body.data() + 1, body.size() - 1);
            const HRESULT hr = HRESULT(r.U32());
            // This connection is the mapper here: its Import makes proxies for the object ids in
            // the answer.
            DecodeAnswer(r, hr, m, shapes, argv, *this);
            return hr;
        } catch (const TMalformedFrame&) {
            return Disconnect();
        } catch (const TNotCarried&) {
            return Disconnect();
        } catch (const std::bad_alloc&) {
            // The answer was read whole before decoding, so the stream is still in step and the
            // connection stays open.
            return E_OUTOFMEMORY;
        }
    }

    void Release(uint32_t objectId) {
        // The server gives up its references when the connection ends, so nothing needs to be
        // sent.
        if (dead_) return;
        TFrame frame(kRelease);
        frame.W().U32(objectId);
        // Takes only the write lock, so a release need not wait for another thread's call to be
        // answered; the lock keeps the bytes of two frames from mixing.
        std::lock_guard lock(writeMutex_);
        if (!frame.Send(fd_)) dead_ = true;
    }

    // In Call this becomes E_NOTIMPL.
    uint32_t Export(void*, REFIID) override { throw TNotCarried("an interface of the caller"); }
    void* Import(uint32_t id, REFIID iid) override {
        const TProxyClass* cls = FindProxyClass(iid);
        if (!cls) throw TMalformedFrame("an interface without a description");
        // Each proxy shares the connection, which keeps the socket open until the last one is
        // gone.
        return cls->MakeProxy(shared_from_this(), id);
    }

private:
    bool Exchange(TFrame& frame, std::vector<uint8_t>& body) {
        if (dead_) return false;
        bool sent;
        {
            // Let go before the wait for the answer, so that releases can be sent meanwhile.
            std::lock_guard lock(writeMutex_);
            sent = frame.Send(fd_);
        }
        if (!sent || !reader_.Next(body) || body[0] != kAnswer) return false;
        return true;
    }

    HRESULT Disconnect() {
        // Later calls then fail without touching the socket. It is shut down but not closed, which
        // wakes a thread blocked in a read and keeps the descriptor's number from being reused
        // while others may hold it.
        dead_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        return RPC_E_DISCONNECTED;
    }

    int fd_;
    TFrameReader reader_;  // read under callMutex_
    // Taken before writeMutex_ where both are needed; the opposite order could deadlock.
    std::mutex callMutex_;
    std::mutex writeMutex_;
    std::atomic<bool> dead_{false};
};

// ---- proxies ----------------------------------------------------------------

TProxyBase::TProxyBase(std::shared_ptr<TClientConnection> connection, uint32_t objectId, const TProxyClass& cls)
    : connection_(std::move(connection)), objectId_(objectId), class_(cls) {}

TProxyBase::~TProxyBase() = default;

// Counts on this side only; the server holds one reference for the id, however many there are
// here.
ULONG TProxyBase::ProxyAddRef() { return ++count_; }

ULONG TProxyBase::ProxyRelease() {
    // Kept in a local, because count_ is gone once the object is deleted.
    const ULONG left = --count_;
    if (left == 0) {
        connection_->Release(objectId_);
        delete this;
    }
    return left;
}

HRESULT TProxyBase::ProxyQueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Answered here without a call, as this proxy already stands for both.
    if (riid == IID_IUnknown || riid == class_.Description->Iid) {
        ProxyAddRef();
        *object = Self();
        return S_OK;
    }
    if (!FindProxyClass(riid)) return E_NOINTERFACE;
    GUID iid = riid;
    // Addresses of the arguments, as Invoke expects: `&object` is the void*** that the serving
    // side's slot 0 reads too.
    void* argv[] = {&iid, &object};
    return Invoke(0, argv);
}

HRESULT TProxyBase::Invoke(size_t slot, void** argv) {
    const TMethodDescription* m = MethodAtSlot(*class_.Description, slot);
    // A slot past the end of the description is refused before anything goes out.
    if (!m || slot >= class_.SlotCount) return E_NOTIMPL;
    return connection_->Call(objectId_, slot, *m, class_.Shapes[slot], argv);
}

const TMethodDescription* MethodAtSlot(const TInterfaceDescription& d, size_t slot) {
    // With a first slot of 3 and four methods, slot 5 gives Methods[2], slot 1 is looked up in the
    // base, and slot 7 is past the end and gives null.
    const size_t first = d.FirstSlot();
    if (slot < first) return d.Base ? MethodAtSlot(*d.Base, slot) : nullptr;
    if (slot - first >= d.Methods.size()) return nullptr;
    return &d.Methods[slot - first];
}

// ---- the public calls ---------------------------------------------------------


std::string SocketFolder() {
    const std::string folder = DataSocketFolder();
    // Server and client both come through here, so they agree as long as they see the same data
    // folder.
    return FitsSocketAddress(folder) ? folder : ShortSocketFolder(folder);
}

std::string SocketPath(REFCLSID clsid) { return SocketFolder() + "/" + GuidToRegistryText(clsid); }

TSocketFolderProblem SocketFolderProblem() {
    // Only the short folder is examined; the data folder reports no problem here.
    return UsesShortFolder() ? ShortFolderProblem(SocketFolder()) : TSocketFolderProblem::None;
}

std::string SocketFolderProblemText() { return ProblemText(SocketFolderProblem(), SocketFolder()); }

bool StartListening(REFCLSID clsid, DWORD cookie) {
    return TListeners::Get().Start(clsid, cookie);
}

void StopListening(DWORD cookie) { TListeners::Get().Stop(cookie); }

// Needs a `count` of at least 1, as the first entry is read unchecked. The first interface creates
// the object and the rest are queried from it, so all of them belong to one object.
HRESULT CreateRemoteInstance(REFCLSID clsid, DWORD count, MULTI_QI* results) {
    // A server is sought only in a folder of this user's own.
    if (SocketFolderProblem() != TSocketFolderProblem::None) {
        Log("the socket folder cannot be used: " + SocketFolderProblemText());
        return ActivationFailure(clsid);
    }
    const std::string path = SocketPath(clsid);
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        Log("the socket path does not fit a socket address: " + path);
        return ActivationFailure(clsid);
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return E_FAIL;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return ActivationFailure(clsid);
    }
    // Owns the descriptor from here on: an early return closes it, and after success the proxies
    // keep the connection alive.
    auto connection = std::make_shared<TClientConnection>(fd);
    HRESULT hr = connection->Welcome();
    if (FAILED(hr)) return hr;
    void* first = nullptr;
    hr = connection->Activate(*results[0].pIID, &first);
    if (FAILED(hr)) {
        // No object was made, so each entry gets the same failure.
        for (DWORD i = 0; i < count; ++i) results[i].hr = hr;
        return hr;
    }
    results[0].pItf = static_cast<IUnknown*>(first);
    results[0].hr = S_OK;
    DWORD found = 1;
    for (DWORD i = 1; i < count; ++i) {
        results[i].hr = results[0].pItf->QueryInterface(*results[i].pIID, reinterpret_cast<void**>(&results[i].pItf));
        if (SUCCEEDED(results[i].hr)) ++found;
    }
    // With three asked for and two found this is CO_S_NOTALLINTERFACES, a success code, so callers
    // must look at the `hr` of each entry.
    return found == count ? S_OK : CO_S_NOTALLINTERFACES;
}

// Gives the look-ups as functions, so that PeerAdmitted can work with other accounts just as well.
TAccountDatabase SystemAccounts() {
    TAccountDatabase db;
    db.FindGroup = [](const std::string& name) -> std::optional<TGroupEntry> {
        group entry{};
        group* found = nullptr;
        std::vector<char> buffer(16384);
        // An unknown name returns 0 with `found` null, so both are tested. The entry's texts lie
        // in the buffer and are copied before it goes.
        if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
        TGroupEntry g{found->gr_gid, {}};
        // The list ends with a null pointer. It need not name users who have the group as their
        // primary one, which is why PeerAdmitted compares that id separately.
        for (char** m = found->gr_mem; m && *m; ++m) g.Members.emplace_back(*m);
        return g;
    };
    db.FindUser = [](uid_t uid) -> std::optional<std::pair<std::string, gid_t>> {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return std::nullopt;
        return std::make_pair(std::string(found->pw_name), found->pw_gid);
    };
    return db;
}

// Goes from the cheapest test to the dearest: same user, the peer's group, its account's primary
// group, the member list. With a server of uid 1000 and a group of gid 50, a peer with uid 1001
// and gid 1001 gets in only if its account has 50 as primary group or is listed as a member. No
// uid is exempt, not even 0.
bool PeerAdmitted(const TPeerCredentials& peer, uid_t serverUid, const std::string& clientGroup,
                  const TAccountDatabase& accounts) {
    if (peer.Uid == serverUid) return true;
    // Without a group, only the server's own user gets in.
    if (clientGroup.empty() || !accounts.FindGroup) return false;
    const auto group = accounts.FindGroup(clientGroup);
    if (!group) return false;
    if (peer.Gid == group->Gid) return true;
    const auto user = accounts.FindUser ? accounts.FindUser(peer.Uid) : std::nullopt;
    if (!user) return false;
    if (user->second == group->Gid) return true;
    return std::find(group->Members.begin(), group->Members.end(), user->first) != group->Members.end();
}

void SetPeerCredentialsForTests(std::function<TPeerCredentials(const TPeerCredentials&)> override) {
    auto& hooks = Hooks();
    std::lock_guard lock(hooks.Mutex);
    // An empty function brings back the credentials from the kernel.
    hooks.Credentials = std::move(override);
}

void SetAccountDatabaseForTests(TAccountDatabase accounts) {
    auto& hooks = Hooks();
    std::lock_guard lock(hooks.Mutex);
    // An empty database brings back the system's accounts.
    hooks.Accounts = std::move(accounts);
}

// Feeds frames from memory through the same Serve that sockets use and counts those served before
// the first one that is refused or cut short.
size_t ServeFramesForTests(const uint8_t* data, size_t size, IUnknown* classObject) {
    // `classObject` is borrowed and must live until this returns.
    TServerConnection connection(-1, [classObject](IClassFactory** factory) {
        return classObject->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(factory));
    });
    size_t served = 0;
    while (size >= 4) {
        uint32_t length;
        std::memcpy(&length, data, 4);
        data += 4;
        size -= 4;
        // A length reaching past the data ends the run, as a closed stream would.
        if (length == 0 || length > size) break;
        std::vector<uint8_t> body(data, data + length);
        data += length;
        size -= length;
        TWriter answer;
        if (!connection.Serve(body, &answer)) break;
        ++served;
    }
    return served;
}

}  // namespace com::transport
