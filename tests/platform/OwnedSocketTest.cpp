/*
 * Checks that a socket handed to an owner is closed exactly when the owner goes or takes over
 * another socket. The fixture starts Winsock before a test and cleans it up afterwards. The tests
 * keep the raw handle beside its owner, and ask the system through that handle whether the socket
 * is still open.
 */
#include "platform/OwnedSocket.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using platform::OwnedSocket;

// Winsock started for the test's sockets.
class OwnedSocketTest : public testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override { WSACleanup(); }

    static SOCKET NewSocket() {
        const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_NE(s, INVALID_SOCKET);
        return s;
    }

    // Whether the socket is still open: a closed one is no socket any more.
    static bool Open(SOCKET s) {
        int type = 0;
        int length = sizeof type;
        return getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
    }
};

TEST_F(OwnedSocketTest, ClosesItsSocketWhenItGoes) {
    const SOCKET s = NewSocket();
    {
        OwnedSocket owned(s);
        EXPECT_TRUE(owned);
        EXPECT_EQ(owned.Get(), s);
        EXPECT_TRUE(Open(s));
    }
    // Asked before any other socket is created, since Windows may give a closed handle's value out
    // again.
    EXPECT_FALSE(Open(s));
}

TEST_F(OwnedSocketTest, MovingHandsTheSocketOnAndClosesWhatTheTargetHeld) {
    const SOCKET first = NewSocket();
    const SOCKET second = NewSocket();
    OwnedSocket holder(first);
    {
        OwnedSocket moved(std::move(holder));
        // The source must be empty after the move; otherwise two owners would close the same
        // socket.
        EXPECT_FALSE(holder);
        EXPECT_EQ(moved.Get(), first);
        OwnedSocket target(second);
        target = std::move(moved);
        EXPECT_FALSE(Open(second)) << "the socket the target held is closed";
        EXPECT_TRUE(Open(first)) << "the socket handed on stays open";
        EXPECT_EQ(target.Get(), first);
    }
    EXPECT_FALSE(Open(first));
}

TEST_F(OwnedSocketTest, AnEmptyOneClosesNothing) {
    OwnedSocket empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), INVALID_SOCKET);
    // Wrapping INVALID_SOCKET must give the same empty state as the default constructor.
    OwnedSocket invalid(INVALID_SOCKET);
    EXPECT_FALSE(invalid);
}

} // namespace
