/*
 * Runs a client whose network thread delivers callbacks into shared state under one mutex, while
 * the test's thread waits on a condition variable for that state to change. The constructor
 * connects and returns once the subscription was answered or the wait timed out, so check
 * Subscribed before relying on it. Each change to the messages, the connection count or the
 * subscription flag made by a callback wakes the waiters, which then test their predicate again.
 */
#pragma once
// The tests' own MQTT client on libmosquitto: subscribes to the topics of
// the filter and records topic, payload bytes, QoS and retain of each
// message it receives; publishes for the tests.
#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qrvtest {

struct TObservedMessage {
    std::string Topic;
    std::string Payload;  // the bytes as they came
    // The lower of the publisher's and the subscription's QoS. With the default subscription of 2
    // it shows what the publisher used; with a subscription of 0 it would be 0 throughout.
    int Qos = 0;
    bool Retain = false;
};

class TMqttObserver {
public:
    TMqttObserver(int port, const std::string& user, const std::string& password, const std::string& filter = "#",
                  int qos = 2) {
        mosquitto_lib_init();
        // Without an id a clean session is required, and the library makes up an id, so several
        // observers can be connected at once. `this` comes back as the second argument of each
        // callback.
        client_ = mosquitto_new(nullptr, true, this);
        mosquitto_username_pw_set(client_, user.c_str(), password.c_str());
        mosquitto_connect_callback_set(client_, [](mosquitto*, void* self, int code) {
            static_cast<TMqttObserver*>(self)->Connected(code);
        });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<TMqttObserver*>(self)->SubscriptionGranted();
        });
        mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
            static_cast<TMqttObserver*>(self)->Received(*m);
        });
        // Set before the network thread starts, since Connected reads both there without the lock.
        filter_ = filter;
        qos_ = qos;
        mosquitto_connect(client_, "127.0.0.1", port, 60);
        mosquitto_loop_start(client_);
        // A refused connection never sets the flag, so the constructor then takes the full five
        // seconds.
        WaitUntil([&] { return subscribed_; });
    }
    ~TMqttObserver() {
        // Disconnecting first lets the network thread finish, as loop_stop without force waits for
        // it. Only after that may the client be destroyed, and no callback can reach this object
        // any more.
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    TMqttObserver(const TMqttObserver&) = delete;
    TMqttObserver& operator=(const TMqttObserver&) = delete;

    // Waits (up to the time-out) until the predicate holds under the lock.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        // The predicate runs with mutex_ held, so it must not call Messages, On, Count, Clear or
        // Subscribed, which lock it again.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, done);
    }
    std::vector<TObservedMessage> Messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // The messages of one topic.
    std::vector<TObservedMessage> On(const std::string& topic) {
        std::vector<TObservedMessage> found;
        for (auto& m : Messages())
            if (m.Topic == topic) found.push_back(m);
        return found;
    }
    // Waits for `count` messages on the topic.
    bool WaitFor(const std::string& topic, size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        // Messages already recorded count too; call Clear first to wait for new ones only. The
        // topic is compared exactly, without wildcards.
        return WaitUntil([&] { return CountLocked(topic) >= count; }, timeout);
    }
    int Connections() const { return connections_; }
    bool Subscribed() {
        std::lock_guard lock(mutex_);
        return subscribed_;
    }
    // Waits for a message on the topic with exactly these bytes.
    bool WaitForPayload(const std::string& topic, const std::string& payload,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return WaitUntil(
            [&] {
                for (const auto& m : messages_)
                    if (m.Topic == topic && m.Payload == payload) return true;
                return false;
            },
            timeout);
    }
    size_t Count() {
        std::lock_guard lock(mutex_);
        return messages_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }
    // Publishes the bytes as they are (no zero byte added), QoS 1.
    void Publish(const std::string& topic, const std::string& payload, int qos = 1) {
        // Only queues the message and returns without waiting for the broker. The length is passed
        // separately, so zero bytes inside the payload survive.
        mosquitto_publish(client_, nullptr, topic.c_str(), int(payload.size()), payload.data(), qos, false);
    }

private:
    size_t CountLocked(const std::string& topic) const {
        size_t n = 0;
        for (const auto& m : messages_) n += m.Topic == topic;
        return n;
    }
    void Connected(int code) {
        if (code != 0) return;
        // Done on every successful connect, because a clean session loses its subscriptions when
        // the connection drops.
        mosquitto_subscribe(client_, nullptr, filter_.c_str(), qos_);
        std::lock_guard lock(mutex_);
        ++connections_;
        changed_.notify_all();
    }
    void SubscriptionGranted() {
        std::lock_guard lock(mutex_);
        // Stays true after a later disconnect; Connections tells whether the client has connected
        // again.
        subscribed_ = true;
        changed_.notify_all();
    }
    void Received(const mosquitto_message& m) {
        std::lock_guard lock(mutex_);
        const auto* bytes = static_cast<const char*>(m.payload);
        // The message belongs to the library and is gone after the callback, hence the copies. An
        // empty message has a null payload and is recorded as an empty string.
        messages_.push_back({m.topic, bytes ? std::string(bytes, size_t(m.payloadlen)) : std::string(), m.qos,
                             m.retain});
        changed_.notify_all();
    }

    mosquitto* client_ = nullptr;
    std::string filter_;
    int qos_ = 2;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool subscribed_ = false;
    int connections_ = 0;
    std::vector<TObservedMessage> messages_;
};

}  // namespace qrvtest
