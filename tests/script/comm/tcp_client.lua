dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
check("nobody listens", tcp.start("127.0.0.1", 47499, 0, 0), false)
check("failed start leaves it stopped", err(tcp.read), "Incorrect operation.")
check("start", tcp.start("127.0.0.1", PEER_TCP, 0, 0), true)
check("nothing arrived", tcp.read(), nil)
check("write numbers, strings, tables", tcp.write(0x41, "BC", {0x44, 0x45}, nil, true, print, "", "z\0y", 0x146, -1), true)
check("all of it echoed", tcp.read(1000), "ABCDEz\0yF\255")

tcp.write("ab\r\nc")
check("read_line", wait_line(tcp), "ab\r")
check("read starts with what read_line kept", tcp.read(200), "c")
tcp.write("x\ry\r")
check("read_line 13", wait_line(tcp, 13), "x")
check("read_line 13 again", tcp.read_line(13), "y")
check("nothing pending", tcp.read_line(13), nil)
tcp.write("a\0b\n")
check("a whole line with a zero byte", wait_line(tcp), "a\0b")

tcp.write(1, 2, 255)
check("read_table", show(tcp.read_table(1000)), "{1,2,255}")
check("table with a string", err(tcp.write, {1, "x", 2}), "Incorrect argument type.")
check("its first byte went out", tcp.read(1000), "\1")

-- A new start begins empty, whatever the earlier link left.
tcp.write("old")
pause(200)
check("restart", tcp.start("127.0.0.1", PEER_TCP, 0, 0), true)
check("nothing of the earlier link", tcp.read(100), nil)

-- Read by the next run.
tcp.write("kept for the next run")
