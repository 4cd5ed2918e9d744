/*
 * Keeps a descriptor in a move-only object: moves hand it over through Release, while destruction
 * and replacement close it through Reset.
 */
#pragma once
// Owns one file descriptor and closes it once.
#include <unistd.h>

namespace win {

class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd_(fd) {}
    ~TUniqueFd() { Reset(); }
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The caller must close the result, which is -1 if nothing was held.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Holding 3, Reset(5) closes 3 and keeps 5.
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace win
