#pragma once
// A thread that uses a node's command buffer as the node thread's plug-in
// calls do (bytes in, the buffer emptied now and then), for the slave tests
// that serve requests meanwhile. A slave dispatch holds the buffer for its
// whole request, so no answer ever holds these bytes or misses its own.
#include <atomic>
#include <thread>

#include "core/CommNode.h"

namespace qrv::drivers::testing {

class TCommandBufferNoise {
public:
    static constexpr uint8_t kByte = '#';

    explicit TCommandBufferNoise(TCommNode& node)
        : thread_([this, &node] {
              for (int i = 1; !stop_; ++i) {
                  node.SendToBuffer(&kByte, 1);
                  if (i % 64 == 0) node.SendToBuffer(nullptr, 0);
                  if (i % 256 == 0) std::this_thread::yield();
              }
          }) {}
    ~TCommandBufferNoise() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qrv::drivers::testing
