dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
-- Left open: the program closes them at its end and exits normally.
check("sci", sci.start(7, 115200, 8, 0, 0, 2), true)
check("tcp", tcp.start("127.0.0.1", PEER_TCP, 0, 0), true)
check("udp", udp.start("127.0.0.1", PEER_UDP, 47415, 0), true)
check("icmp", icmp.start("127.0.0.1", 64), true)
sci.write("pending")
tcp.write("pending")
udp.write("pending")
