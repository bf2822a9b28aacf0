dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
tcp.start("127.0.0.1", HANGING_TCP, 0, 0)
print("not reached")
