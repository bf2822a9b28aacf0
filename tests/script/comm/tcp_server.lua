dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
check("server start", tcp.start("", SERVER_TCP, 1, 1), true)
check("the client said hello", tcp.read(3000), "hello\n")
check("answer", tcp.write("back"), true)
-- Once the client has left, writes fail.
local limit, sent = os.time() + 5
repeat pause(50) sent = tcp.write(".") until not sent or os.time() > limit
check("the client left: nothing to write to", sent, false)
tcp.stop()
