/*
 * Runs a Lua script with the comm modules against a loopback UDP socket bound to port 47501,
 * checking that the arguments of one udp.write go out as separate datagrams. A number goes out as
 * one byte, a string as all of its bytes including zero bytes, and a table as one datagram per
 * element. The empty string sends nothing.
 */
#include "net/sockets.h"
#include "script/comm_libraries.h"
#include "script/script_run.h"
#include "stdio_capture.h"

#include <gtest/gtest.h>

using namespace tarno;

TEST(CommLibraries, EveryUdpWriteIsADatagramOfItsOwn)
{
    net::winsock_start();
    SOCKET peer = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at = net::make_address(htonl(INADDR_LOOPBACK), 47501);
    ASSERT_EQ(bind(peer, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);

    script::script_request r;
    script::append_comm_modules(r.modules);
    r.code_text = "print(udp.start('127.0.0.1', 47501, 47502, 0))\n"
                  "print(udp.write(0x41, 'BC', {0x44, 0x45}, '', 'F\\0G'))\n"
                  "udp.stop()";
    testing_support::stdio_capture capture;
    script::script_run(r, nullptr);
    EXPECT_EQ(capture.finish(), "true\ntrue\n");

    const char* expected[] = {"A", "BC", "D", "E"};
    u_long non_blocking = 1;
    // The socket is made non-blocking so that a missing datagram makes recv fail at once instead
    // of waiting forever.
    ioctlsocket(peer, FIONBIO, &non_blocking);
    char buffer[64];
    for (const char* e : expected) {
        int got = recv(peer, buffer, sizeof buffer, 0);
        EXPECT_EQ(std::string(buffer, got > 0 ? got : 0), e);
    }
    int got = recv(peer, buffer, sizeof buffer, 0);
    EXPECT_EQ(std::string(buffer, got > 0 ? got : 0), std::string("F\0G", 3)) << "zero bytes go out too";
    EXPECT_LT(recv(peer, buffer, sizeof buffer, 0), 0) << "the empty string sends nothing";
    closesocket(peer);
}
