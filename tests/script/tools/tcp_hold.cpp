// Test tool: a loopback TCP port where a connect hangs. It listens at PORT with a
// backlog of 0 and one connection of its own queued, never accepting, for SECONDS.
// usage: tcp_hold.exe PORT SECONDS
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<u_short>(std::atoi(argv[1])));
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 0) != 0)
        return 1;
    SOCKET queued = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(queued, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return 1;
    std::printf("holding\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(argv[2])) * 1000);
    return 0;
}
