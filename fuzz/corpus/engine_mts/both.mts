"a"
"flat" 2 1
0 1
1 2 3 4 5 6
7 8 9 10 11 12
"***END***"
"ghost" "smooth" 1 0 0 "***END***"
"b" "smooth" 1 0 5 "***END***"
"***END***"
