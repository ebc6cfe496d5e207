max_unindexed 2
angular_tolerance x
reciprocal_bases
1.0 2.0 90.0 0.0 C ! zone
0.5 0.7 80 15 L
0.4 0.6 75
0.4 0.6 75 12

0.3 0.3 90
reciprocal_bases
0.2 0.3 60 ! second block
