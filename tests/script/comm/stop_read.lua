dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
tcp.start("127.0.0.1", PEER_TCP, 0, 0)
tcp.read(60000)
print("not reached")
