dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
-- Open links and a long read cost (almost) no processor time.
sci.start(7, 115200, 8, 0, 0, 2)
tcp.start("127.0.0.1", PEER_TCP, 0, 0)
udp.start("127.0.0.1", PEER_UDP, 47416, 0)
icmp.start("127.0.0.1", 64)
tcp.read(tonumber(os.getenv("DOVRA_IDLE_MS")))
