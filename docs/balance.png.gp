set terminal pngcairo size 1100,900 font 'DejaVu Sans,11'
set output 'docs/balance.png'
set multiplot layout 3,1 title 'Level curve of the bot player'
set grid
set xrange [0.5:50.5]
set ylabel 'win rate %'
set yrange [0:105]
plot 'docs/balance.png.dat' using 1:2 with boxes fill solid 0.6 lc rgb '#3a7bd5' notitle
set ylabel 'gold after'
set autoscale y
plot 'docs/balance.png.dat' using 1:3 with linespoints pt 7 ps 0.6 lc rgb '#e0a800' notitle
set ylabel 'play length s'
set xlabel 'level'
plot 'docs/balance.png.dat' using 1:4 with linespoints pt 7 ps 0.6 lc rgb '#2e8b57' title 'simulated s', 'docs/balance.png.dat' using 1:5 with lines dt 2 lc rgb '#888888' title 'rows'
unset multiplot
